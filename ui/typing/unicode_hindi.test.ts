import { describe, expect, it } from "vitest";
import { compute_typing_result } from "./scorer";
import { letter_count, passage_for_keyboard, split_aksharas } from "./unicode_hindi";

describe("aksharas", () => {
  it.each([
    ["कि", ["कि"]],
    ["क्षेत्र", ["क्षे", "त्र"]],
    ["श्रद्धा", ["श्र", "द्धा"]],
    ["हिंदी", ["हिं", "दी"]],
    ["वर्ष", ["व", "र्ष"]],
    ["पढ़ना", ["प", "ढ़", "ना"]],
    ["दुःख", ["दुः", "ख"]],
    ["आँख", ["आँ", "ख"]],
    ["है। ok", ["है", "।", " ", "o", "k"]],
    ["ि", ["ि"]],
    ["क्\u200dष", ["क्\u200dष"]],
    ["", []],
  ])("%s splits as %j", (text, letters) => {
    expect(split_aksharas(text)).toEqual(letters);
    expect(split_aksharas(text).join("")).toBe(text);
  });

  it("counts English and legacy Hindi by characters, Unicode Hindi by aksharas", () => {
    expect(letter_count("the cat")).toBe(7);
    expect(letter_count("Hkkjr")).toBe(5);
    expect(letter_count("भारत देश")).toBe(6);
  });
});

describe("the passage for a keyboard", () => {
  it.each([
    ["Hindi", "inscript", "Hkkjr", "भारत"],
    ["Hindi", "remington-gail", "Hkkjr", "भारत"],
    ["Hindi", "legacy", "Hkkjr", "Hkkjr"],
    ["English", "inscript", "Hkkjr", "Hkkjr"],
    ["Hindi", "inscript", "भारत", "भारत"],
  ] as const)("%s with %s: %s is typed against %s", (language, keyboard, stored, shown) => {
    expect(passage_for_keyboard(stored, language, keyboard)).toBe(shown);
  });
});

describe("scoring Unicode Hindi", () => {
  it.each([
    // One wrong vowel sign costs one letter, not two code units.
    ["भारत देश", "भारत देश", 6, 6],
    ["भारत देश", "भरत देश", 6, 5],
    ["क्षेत्र में", "क्षेत्र मे", 4, 3],
    ["कि", "क", 1, 0],
    ["भारत", "", 0, 0],
    ["भारत", "भारतभारत", 6, 3],
  ])("%s typed as %s: %i letters, %i correct", (passage, typed, total, correct) => {
    const result = compute_typing_result(passage, typed, 60);
    expect([result.total_characters, result.correct_characters]).toEqual([total, correct]);
  });

  it("leaves English and legacy Hindi to the code-unit comparison", () => {
    expect(compute_typing_result("Hkkjr", "Hkjr", 60).total_characters).toBe(4);
    expect(compute_typing_result("the cat sat", "th cat sat", 60).correct_characters).toBe(2);
  });
});
