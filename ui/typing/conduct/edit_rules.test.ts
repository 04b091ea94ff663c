import { describe, expect, it } from "vitest";
import {
  admit_edit,
  clamped_caret,
  count_words,
  count_words_from_last,
  edit_floor,
  text_after_input,
} from "./edit_rules";
import { DEFAULT_TYPING_CONDUCT, type BackspaceMode, type TypingConduct } from "./typing_conduct";

const conduct = (backspace_mode: BackspaceMode, lock_after_last_word = false): TypingConduct => ({
  ...DEFAULT_TYPING_CONDUCT,
  backspace_mode,
  lock_after_last_word,
});

// "alpha beta" typed; each way of going back ends in one text the box would hold without the rules.
const TYPED = "alpha beta";
const WAYS_BACK = [
  { way: "Backspace in the current word", next: "alpha bet" },
  { way: "Backspace across the space", next: "alpha" },
  { way: "Delete after moving into the current word", next: "alpha bta" },
  { way: "Delete after Home", next: "lpha beta" },
  { way: "typing after the arrows took the caret into the last word", next: "alpha bXeta" },
  { way: "typing after a click in an earlier word", next: "alXpha beta" },
  { way: "typing over a selection of everything", next: "X" },
  { way: "typing over a selection of the current word", next: "alpha X" },
  { way: "typing at the end", next: "alpha betaX" },
];
const ADMITTED: Record<BackspaceMode, string[]> = {
  allowed: WAYS_BACK.map((w) => w.way),
  current_word: [
    "Backspace in the current word",
    "Delete after moving into the current word",
    "typing after the arrows took the caret into the last word",
    "typing over a selection of the current word",
    "typing at the end",
  ],
  none: ["typing at the end"],
};

describe("admit_edit: each backspace mode against each way of going back", () => {
  for (const mode of ["allowed", "current_word", "none"] as const) {
    it.each(WAYS_BACK)(`${mode}: $way`, ({ way, next }) => {
      expect(admit_edit(TYPED, next, conduct(mode), 10)).toBe(ADMITTED[mode].includes(way));
    });
  }

  it("counts a word as finished once whitespace follows it, a line break included", () => {
    expect(edit_floor("alpha beta ", "current_word")).toBe(11);
    expect(edit_floor("alpha\nbe", "current_word")).toBe(6);
    expect(admit_edit("alpha ", "alpha", conduct("current_word"), 10)).toBe(false);
    expect(admit_edit("alpha\n", "alpha", conduct("current_word"), 10)).toBe(false);
    expect(edit_floor("alpha", "current_word")).toBe(0);
    expect(edit_floor("alpha", "none")).toBe(5);
    expect(edit_floor("alpha", "allowed")).toBe(0);
  });
});

describe("the caret", () => {
  it.each([
    { mode: "allowed", at: 0, caret: null },
    { mode: "current_word", at: 7, caret: null },
    { mode: "current_word", at: 6, caret: null },
    { mode: "current_word", at: 5, caret: 10 },
    { mode: "none", at: 9, caret: 10 },
    { mode: "none", at: 10, caret: null },
  ] as const)("$mode: put at $at goes to $caret", ({ mode, at, caret }) => {
    expect(clamped_caret(TYPED, at, mode)).toBe(caret);
  });
});

describe("the lock after the last word", () => {
  const PASSAGE_WORDS = count_words("one two\nthree");
  it.each([
    { previous: "one two thre", next: "one two three", admitted: true },
    { previous: "one two three", next: "one two three ", admitted: false },
    { previous: "one two three", next: "one two three\n", admitted: false },
    { previous: "one two three", next: "one two three!", admitted: true },
    { previous: "one  two three", next: "one x two three", admitted: false },
    // Text already past the end (typed before the lock was set) may only shrink.
    { previous: "one two three four", next: "one two three fou", admitted: true },
    { previous: "one two three four", next: "one two three fourr", admitted: false },
  ])("$previous → $next", ({ previous, next, admitted }) => {
    expect(PASSAGE_WORDS).toBe(3);
    expect(admit_edit(previous, next, conduct("allowed", true), PASSAGE_WORDS)).toBe(admitted);
    expect(admit_edit(previous, next, conduct("allowed", false), PASSAGE_WORDS)).toBe(true);
  });
});

describe("counting words from the last text counted", () => {
  // Each text follows the one before it, as a typing box's do: the count must be the whole count every time.
  const STEPS = [
    "",
    "on",
    "one",
    "one ",
    "one t",
    "one two",
    "one two\n",
    "one two\nthree",
    "one two\nthree\tfour  ",
    "one two\nthree\tfour  five six",
    "one two\nthree\tfour  five si",
    "one tw",
    "one twoandmore",
    "x one twoandmore",
    " leading",
    " leading word",
    "",
    "   ",
    "   a",
  ];
  it("counts what a full count gives after each edit: additions in and after a word, cuts and changes", () => {
    const counted = STEPS.map((text) => [text, count_words_from_last(text)]);
    expect(counted).toEqual(STEPS.map((text) => [text, count_words(text)]));
  });

  it("gives the full count when the checks count an earlier text between two keys", () => {
    // A key's check counts the text after the key, and then the text before it.
    const pairs = [
      ["one two", "one two "],
      ["one two ", "one two t"],
      ["one two t", "one two"],
    ];
    for (const [before, after] of pairs) {
      expect([count_words_from_last(after), count_words_from_last(before)]).toEqual([
        count_words(after),
        count_words(before),
      ]);
    }
  });
});

describe("text_after_input", () => {
  it.each([
    { type: "insertText", start: 10, end: 10, data: "x", next: "alpha betax" },
    { type: "insertText", start: 0, end: 10, data: "x", next: "x" },
    { type: "insertLineBreak", start: 10, end: 10, data: null, next: "alpha beta\n" },
    { type: "deleteContentBackward", start: 6, end: 6, data: null, next: "alphabeta" },
    { type: "deleteContentBackward", start: 0, end: 0, data: null, next: "alpha beta" },
    { type: "deleteContentForward", start: 0, end: 0, data: null, next: "lpha beta" },
    { type: "deleteContentBackward", start: 2, end: 8, data: null, next: "alta" },
    { type: "deleteWordBackward", start: 10, end: 10, data: null, next: null },
    { type: "insertFromPaste", start: 10, end: 10, data: null, next: null },
  ])("$type at $start..$end", ({ type, start, end, data, next }) => {
    expect(text_after_input(TYPED, start, end, type, data)).toBe(next);
  });
});
