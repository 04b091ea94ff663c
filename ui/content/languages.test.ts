import { expect, it } from "vitest";
import { is_hindi, LANGUAGE_CHOICES } from "./languages";

it.each([
  ["Hindi", true],
  ["hindi", true],
  ["HINDI", true],
  ["English", false],
  ["", false],
  ["Hind\u012b", false],
  [" Hindi", false],
])("is_hindi(%j) is %s", (language, expected) => {
  expect(is_hindi(language)).toBe(expected);
});

it("offers English before Hindi", () => {
  expect(LANGUAGE_CHOICES).toEqual(["English", "Hindi"]);
});
