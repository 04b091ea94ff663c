import { describe, expect, it } from "vitest";
import { compute_typing_result, round_to_hundredths } from "./scorer";

describe("compute_typing_result", () => {
  it.each([
    {
      name: "empty typed text scores zero whatever the passage",
      passage: "the cat sat",
      typed: "",
      seconds: 60,
      expected: [0, 0, 0, 0, 0, 0],
    },
    {
      name: "one omitted letter makes the rest incorrect",
      passage: "the cat sat",
      typed: "th cat sat",
      seconds: 60,
      expected: [2, 0.4, 10, 2, 8, 20],
    },
    {
      name: "characters beyond the passage end are incorrect",
      passage: "abc",
      typed: "abcXYZ",
      seconds: 60,
      expected: [1.2, 0.6, 6, 3, 3, 50],
    },
    {
      name: "seconds 0 count as one second",
      passage: "abcdef",
      typed: "abcdef",
      seconds: 0,
      expected: [72, 72, 6, 6, 0, 100],
    },
    {
      name: "negative and fractional seconds below one count as one second",
      passage: "abcdef",
      typed: "abcdef",
      seconds: -5,
      expected: [72, 72, 6, 6, 0, 100],
    },
    {
      name: "a non-number seconds value counts as one second",
      passage: "abcdef",
      typed: "abcdef",
      seconds: Number.NaN,
      expected: [72, 72, 6, 6, 0, 100],
    },
    {
      name: "case matters",
      passage: "The",
      typed: "the",
      seconds: 60,
      expected: [0.6, 0.4, 3, 2, 1, 66.67],
    },
    {
      name: "an unfinished passage costs only speed",
      passage: "hello world",
      typed: "hello",
      seconds: 60,
      expected: [1, 1, 5, 5, 0, 100],
    },
    {
      name: "a character outside the basic plane counts as two",
      passage: "a\u{1F600}b",
      typed: "a\u{1F600}c",
      seconds: 60,
      expected: [0.8, 0.6, 4, 3, 1, 75],
    },
  ])("$name", ({ passage, typed, seconds, expected }) => {
    const r = compute_typing_result(passage, typed, seconds);
    expect([
      r.gross_wpm,
      r.net_wpm,
      r.total_characters,
      r.correct_characters,
      r.incorrect_characters,
      r.accuracy_percentage,
    ]).toEqual(expected);
  });

  it("scores 100 typed with 95 correct in 90 seconds", () => {
    const passage = "x".repeat(100);
    const typed = "x".repeat(95) + "y".repeat(5);
    expect(compute_typing_result(passage, typed, 90)).toEqual({
      gross_wpm: 13.33,
      net_wpm: 12.67,
      total_characters: 100,
      correct_characters: 95,
      incorrect_characters: 5,
      accuracy_percentage: 95,
    });
  });

  it("scores a legacy Hindi passage typed exactly as stored at full accuracy", () => {
    const passage = "Hkkjr gekjk ns'k gSA \u00a1\u00ee\u2013\u2014";
    const r = compute_typing_result(passage, passage, 60);
    expect(r.accuracy_percentage).toBe(100);
    expect(r.correct_characters).toBe(passage.length);
  });

  it.each([
    { name: "lone surrogates", passage: "\ud800a\udc00", typed: "\udc00a\ud800\ud800" },
    { name: "whitespace only", passage: " \t\r\n ", typed: "\n\n  " },
    { name: "100,000 characters", passage: "ab ".repeat(33_334), typed: "ab ".repeat(33_334) },
  ])("scores $name without failing", ({ passage, typed }) => {
    const r = compute_typing_result(passage, typed, 30);
    expect(r.total_characters).toBe(typed.length);
    expect(r.correct_characters + r.incorrect_characters).toBe(typed.length);
  });
});

describe("round_to_hundredths", () => {
  it.each([
    [1.005, 1],
    [0.125, 0.13],
    [12.345, 12.35],
    [2.675, 2.68],
    [66.66666666666667, 66.67],
    [0, 0],
    [42, 42],
  ])("%d rounds to %d", (x, expected) => {
    expect(round_to_hundredths(x)).toBe(expected);
  });
});
