import { describe, expect, it } from "vitest";
import { keyboard_chart_rows } from "./keyboard_chart";

const key_of = (keyboard: "inscript" | "remington-gail", code: string) =>
  keyboard_chart_rows(keyboard)
    .flat()
    .find((key) => key.code === code);

describe("the keyboard chart", () => {
  it.each([
    ["inscript", "KeyK", "क", "ख"],
    ["inscript", "KeyD", "◌्", "अ"],
    ["inscript", "KeyF", "◌ि", "इ"],
    ["remington-gail", "KeyD", "क", "क्"],
    ["remington-gail", "KeyF", "◌ि", "थ्"],
    ["remington-gail", "KeyK", "◌ा", "ज्ञ"],
  ] as const)("%s %s shows %s, and %s with Shift", (keyboard, code, base, shift) => {
    expect(key_of(keyboard, code)).toMatchObject({ base, shift });
  });

  it("has the four rows of a keyboard's character keys", () => {
    expect(keyboard_chart_rows("inscript").map((row) => row.length)).toEqual([13, 13, 11, 10]);
  });
});
