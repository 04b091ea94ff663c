import { describe, expect, it } from "vitest";
import { digits_only_roll, normalize_roll_number, validate_roll_number } from "./roll_numbers";

describe("digits_only_roll", () => {
  it.each([
    ["0a1b2c3", "012"],
    ["abc", ""],
    ["1234", "123"],
    [" 7 ", "7"],
    ["１２3", "3"],
    ["", ""],
  ])("keeps %j as %j", (typed, kept) => {
    expect(digits_only_roll(typed)).toBe(kept);
  });
});

describe("normalize_roll_number", () => {
  it.each([
    [" 7 ", "007"],
    [12, "012"],
    [0, "000"],
    [1000, "1000"],
    ["a1", "a1"],
    [undefined, ""],
    [null, ""],
    ["07", "007"],
    ["999", "999"],
    [" 1 2 ", "1 2"],
  ])("turns %j into %j", (value, normalised) => {
    expect(normalize_roll_number(value)).toBe(normalised);
  });
});

describe("validate_roll_number", () => {
  it.each([
    ["", "Roll number is required"],
    ["07", "Roll number must be exactly 3 digits (e.g. 001)"],
    ["1000", "Roll number must be exactly 3 digits (e.g. 001)"],
    ["a1", "Roll number must be exactly 3 digits (e.g. 001)"],
    [" 07", "Roll number must be exactly 3 digits (e.g. 001)"],
    ["000", "Roll number cannot be 000"],
    ["001", undefined],
    ["999", undefined],
  ])("gives %j the message %j", (roll, message) => {
    expect(validate_roll_number(roll)).toBe(message);
  });

  it.each([
    [" 7 ", undefined],
    [0, "Roll number cannot be 000"],
    [1000, "Roll number must be exactly 3 digits (e.g. 001)"],
    ["a1", "Roll number must be exactly 3 digits (e.g. 001)"],
    [undefined, "Roll number is required"],
  ])("after normalising, %j gives %j", (value, message) => {
    expect(validate_roll_number(normalize_roll_number(value))).toBe(message);
  });
});
