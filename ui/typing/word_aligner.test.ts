import { describe, expect, it } from "vitest";
import {
  align_typed_words,
  passage_words,
  tokenize_passage,
  WHITESPACE_CHARACTERS,
  WORD_LOOKAHEAD,
  type WordAlignment,
} from "./word_aligner";
import { create_incremental_aligner } from "./incremental_aligner";

function words_of(passage: string) {
  return passage_words(tokenize_passage(passage));
}

/** The full alignment, checked against the incremental one the passage view draws from. */
function align(passage: string, typed: string): WordAlignment {
  const words = words_of(passage);
  const result = align_typed_words(words, typed);
  expect(create_incremental_aligner(words).align(typed)).toMatchObject(result);
  return result;
}

describe("tokenize_passage", () => {
  it.each([
    { name: "empty", passage: "", expected: [] },
    {
      name: "words and single spaces",
      passage: "ab cd",
      expected: [
        { type: "word", text: "ab", start: 0 },
        { type: "space", start: 2 },
        { type: "word", text: "cd", start: 3 },
      ],
    },
    {
      name: "one token per whitespace character, tab as space",
      passage: "\ta  b\n",
      expected: [
        { type: "space", start: 0 },
        { type: "word", text: "a", start: 1 },
        { type: "space", start: 2 },
        { type: "space", start: 3 },
        { type: "word", text: "b", start: 4 },
        { type: "newline", start: 5 },
      ],
    },
    {
      name: "carriage return before line feed",
      passage: "a\r\nb",
      expected: [
        { type: "word", text: "a", start: 0 },
        { type: "space", start: 1 },
        { type: "newline", start: 2 },
        { type: "word", text: "b", start: 3 },
      ],
    },
    {
      name: "punctuation sticks to its word, no-break space separates",
      passage: "Hi,\u00a0there!",
      expected: [
        { type: "word", text: "Hi,", start: 0 },
        { type: "space", start: 3 },
        { type: "word", text: "there!", start: 4 },
      ],
    },
  ])("$name", ({ passage, expected }) => {
    expect(tokenize_passage(passage)).toEqual(expected);
  });

  it("treats every character of the fixed set as whitespace and nothing else", () => {
    const tokens = tokenize_passage(`a${WHITESPACE_CHARACTERS}b\u200bc\u0085d`);
    expect(tokens.filter((t) => t.type !== "word")).toHaveLength(WHITESPACE_CHARACTERS.length);
    // Zero-width space and NEL are not in the set: they stay inside the word.
    expect(passage_words(tokens).map((w) => w.text)).toEqual(["a", "b\u200bc\u0085d"]);
    expect(WHITESPACE_CHARACTERS).toHaveLength(25);
  });

  it("gives the same words for line feed and carriage return line feed breaks", () => {
    expect(words_of("one two\r\nthree\r\n")).toEqual([
      { text: "one", start: 0 },
      { text: "two", start: 4 },
      { text: "three", start: 9 },
    ]);
    expect(words_of("one two\nthree\n").map((w) => w.text)).toEqual(["one", "two", "three"]);
  });
});

describe("align_typed_words", () => {
  it.each<{ name: string; passage: string; typed: string; expected: WordAlignment }>([
    {
      name: "empty typed text",
      passage: "a b c",
      typed: "",
      expected: {
        statuses: ["pending", "pending", "pending"],
        aligned: [null, null, null],
        currentWordIndex: 0,
        currentLiveWord: null,
      },
    },
    {
      name: "a live word is not yet compared",
      passage: "a b c",
      typed: "a",
      expected: {
        statuses: ["pending", "pending", "pending"],
        aligned: [null, null, null],
        currentWordIndex: 0,
        currentLiveWord: "a",
      },
    },
    {
      name: "a trailing space completes the word",
      passage: "a b c",
      typed: "a ",
      expected: {
        statuses: ["correct", "pending", "pending"],
        aligned: ["a", null, null],
        currentWordIndex: 1,
        currentLiveWord: null,
      },
    },
    {
      name: "a skipped word",
      passage: "a b c",
      typed: "a c ",
      expected: {
        statuses: ["correct", "skipped", "correct"],
        aligned: ["a", null, "c"],
        currentWordIndex: 3,
        currentLiveWord: null,
      },
    },
    {
      name: "an incorrect word",
      passage: "a b c",
      typed: "a x c ",
      expected: {
        statuses: ["correct", "incorrect", "correct"],
        aligned: ["a", "x", "c"],
        currentWordIndex: 3,
        currentLiveWord: null,
      },
    },
    {
      name: "a mistyped word equal to a nearer later word jumps there",
      passage: "the cat and the dog",
      typed: "the the ",
      expected: {
        statuses: ["correct", "skipped", "skipped", "correct", "pending"],
        aligned: ["the", null, null, "the", null],
        currentWordIndex: 4,
        currentLiveWord: null,
      },
    },
    {
      name: "words typed past the end change nothing",
      passage: "a b",
      typed: "a b c d e",
      expected: {
        statuses: ["correct", "correct"],
        aligned: ["a", "b"],
        currentWordIndex: 2,
        currentLiveWord: "e",
      },
    },
    {
      name: "a passage without words",
      passage: " \n\t ",
      typed: "some words typed ",
      expected: { statuses: [], aligned: [], currentWordIndex: 0, currentLiveWord: null },
    },
    {
      name: "leading whitespace and line breaks separate like spaces",
      passage: "a b c",
      typed: " \t\na\nb\u00a0c",
      expected: {
        statuses: ["correct", "correct", "pending"],
        aligned: ["a", "b", null],
        currentWordIndex: 2,
        currentLiveWord: "c",
      },
    },
    {
      name: "a passage with carriage return line feed breaks aligns like plain breaks",
      passage: "one\r\ntwo\r\nthree",
      typed: "one\ntwo\nthr",
      expected: {
        statuses: ["correct", "correct", "pending"],
        aligned: ["one", "two", null],
        currentWordIndex: 2,
        currentLiveWord: "thr",
      },
    },
    {
      name: "an incorrect word of another length",
      passage: "cat dog",
      typed: "category ",
      expected: {
        statuses: ["incorrect", "pending"],
        aligned: ["category", null],
        currentWordIndex: 1,
        currentLiveWord: null,
      },
    },
  ])("$name", ({ passage, typed, expected }) => {
    expect(align(passage, typed)).toEqual(expected);
  });

  it("looks exactly WORD_LOOKAHEAD words ahead", () => {
    const passage = Array.from({ length: 30 }, (_, i) => `w${i}`).join(" ");
    const at_limit = align(passage, `w${WORD_LOOKAHEAD} `);
    expect(at_limit.statuses[WORD_LOOKAHEAD]).toBe("correct");
    expect(at_limit.statuses.slice(0, WORD_LOOKAHEAD)).toEqual(Array(WORD_LOOKAHEAD).fill("skipped"));
    expect(at_limit.currentWordIndex).toBe(WORD_LOOKAHEAD + 1);

    // The 21st word ahead is out of reach: the expected word is marked incorrect instead.
    const beyond = align(passage, `w${WORD_LOOKAHEAD + 1} `);
    expect(beyond.statuses.slice(0, 2)).toEqual(["incorrect", "pending"]);
    expect(beyond.aligned[0]).toBe(`w${WORD_LOOKAHEAD + 1}`);
    expect(beyond.currentWordIndex).toBe(1);
  });

  it.each([
    { name: "lone surrogates", passage: "\ud800 a\udc00 b", typed: "\udc00 a\ud800" },
    { name: "whitespace only typed", passage: "a b", typed: " \u3000\ufeff\n" },
    { name: "100,000 characters", passage: "ab cd ".repeat(16_667), typed: "ab xx ".repeat(16_667) },
  ])("aligns $name without failing", ({ passage, typed }) => {
    const words = words_of(passage);
    const result = align_typed_words(words, typed);
    expect(result.statuses).toHaveLength(words.length);
    expect(result.currentWordIndex).toBeLessThanOrEqual(words.length);
  });
});
