import type { MistakeKind } from "./evaluation_rules";

// Punctuation keys of the legacy Hindi keyboard encoding (Kruti Dev 010 / Devlys 010): A is the danda, ] the comma,
// - the full stop, & the hyphen, \ the question mark, ( the semicolon, ^ * Þ ß the quotes, ¼ ½ ¿ À the brackets,
// ¾ the equals sign, @ the slash, Œ the abbreviation sign. Letters such as . , ; ' are Devanagari letters there.
const LEGACY_HINDI_PUNCTUATION = new Set(Array.from("A]-&\\(^*\u00de\u00df\u00bc\u00bd\u00bf\u00c0\u00be@!\u0152"));

// Also the punctuation of Unicode text in general: Unicode Hindi adds only the danda and double danda.
const ENGLISH_PUNCTUATION = new Set(Array.from("!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~‘’“”–—…«»·।॥"));

/** Longer words than this are compared only for equality and prefix, so a run of garbage can't cost quadratic time. */
const LONGEST_COMPARED_WORD = 48;

/** Share of a word's length that may differ for the typed word to count as a misspelling rather than another word. */
const SPELLING_SHARE = 0.4;

export function punctuation_set(hindi: boolean): ReadonlySet<string> {
  return hindi ? LEGACY_HINDI_PUNCTUATION : ENGLISH_PUNCTUATION;
}

export function strip_punctuation(word: string, punctuation: ReadonlySet<string>): string {
  let kept = "";
  for (const character of word) if (!punctuation.has(character)) kept += character;
  return kept;
}

export function is_punctuation_only(word: string, punctuation: ReadonlySet<string>): boolean {
  for (const character of word) if (!punctuation.has(character)) return false;
  return word.length > 0;
}

/** A word with the forms its comparisons need, worked out once per word rather than once per comparison. */
export interface WordForms {
  text: string;
  /** Without punctuation, lower-cased unless legacy Hindi (where case is another letter). */
  bare: string;
  /** Without punctuation, case kept. */
  letters: string;
  /** The punctuation alone, in order. */
  marks: string;
  lower: string;
  punctuation_only: boolean;
}

export function word_forms(text: string, hindi: boolean): WordForms {
  const punctuation = punctuation_set(hindi);
  let bare = "";
  let marks = "";
  for (const character of text) {
    if (punctuation.has(character)) marks += character;
    else bare += character;
  }
  return {
    text,
    bare: hindi ? bare : bare.toLowerCase(),
    letters: bare,
    marks,
    lower: hindi ? text : text.toLowerCase(),
    punctuation_only: text.length > 0 && bare.length === 0,
  };
}

let row_a = new Int32Array(64);
let row_b = new Int32Array(64);
let row_c = new Int32Array(64);

/**
 * Edit distance counting a swap of two neighbouring letters as one edit; gives up (returns limit + 1) once the
 * distance must pass `limit`.
 */
export function bounded_edit_distance(a: string, b: string, limit: number): number {
  if (Math.abs(a.length - b.length) > limit) return limit + 1;
  if (row_a.length <= b.length) {
    row_a = new Int32Array(b.length + 1);
    row_b = new Int32Array(b.length + 1);
    row_c = new Int32Array(b.length + 1);
  }
  let before_previous = row_a;
  let previous = row_b;
  let current = row_c;
  for (let j = 0; j <= b.length; j++) previous[j] = j;
  for (let i = 1; i <= a.length; i++) {
    current[0] = i;
    let row_best = i;
    for (let j = 1; j <= b.length; j++) {
      const same = a.charCodeAt(i - 1) === b.charCodeAt(j - 1) ? 0 : 1;
      let value = Math.min(previous[j] + 1, current[j - 1] + 1, previous[j - 1] + same);
      if (
        i > 1 &&
        j > 1 &&
        a.charCodeAt(i - 1) === b.charCodeAt(j - 2) &&
        a.charCodeAt(i - 2) === b.charCodeAt(j - 1)
      ) {
        value = Math.min(value, before_previous[j - 2] + 1);
      }
      current[j] = value;
      if (value < row_best) row_best = value;
    }
    if (row_best > limit) return limit + 1;
    const spare = before_previous;
    before_previous = previous;
    previous = current;
    current = spare;
  }
  return previous[b.length];
}

/**
 * The mistakes of one typed word set against one passage word: none when equal, capitalisation and/or punctuation
 * when only those differ, "incomplete" for a word stopped short, "spelling" for a close word, else "substitution";
 * a punctuation mark lost or changed besides a misspelling is a punctuation mistake of its own.
 * Legacy Hindi has no capital letters: a shifted key is another letter, so a case difference is a misspelling.
 */
export function classify_forms(passage: WordForms, typed: WordForms, hindi: boolean): readonly MistakeKind[] {
  if (passage.text === typed.text) return NONE;
  if (!hindi && passage.lower === typed.lower) return CAPITALISATION;
  if (passage.bare === typed.bare) {
    return !hindi && passage.letters !== typed.letters ? CAPITALISATION_AND_PUNCTUATION : PUNCTUATION;
  }
  if (typed.text.length < passage.text.length && passage.text.startsWith(typed.text)) return INCOMPLETE;
  const marks_differ = passage.marks !== typed.marks;
  const longest = Math.max(passage.bare.length, typed.bare.length);
  const limit = Math.floor(longest * SPELLING_SHARE);
  const close =
    longest > 0 &&
    longest <= LONGEST_COMPARED_WORD &&
    limit >= 1 &&
    bounded_edit_distance(passage.bare, typed.bare, limit) <= limit;
  if (close) return marks_differ ? SPELLING_AND_PUNCTUATION : SPELLING;
  return marks_differ ? SUBSTITUTION_AND_PUNCTUATION : SUBSTITUTION;
}

// Shared answers, so comparing thousands of word pairs allocates nothing.
const NONE: readonly MistakeKind[] = [];
const CAPITALISATION: readonly MistakeKind[] = ["capitalisation"];
const PUNCTUATION: readonly MistakeKind[] = ["punctuation"];
const CAPITALISATION_AND_PUNCTUATION: readonly MistakeKind[] = ["capitalisation", "punctuation"];
const INCOMPLETE: readonly MistakeKind[] = ["incomplete"];
const SPELLING: readonly MistakeKind[] = ["spelling"];
const SPELLING_AND_PUNCTUATION: readonly MistakeKind[] = ["spelling", "punctuation"];
const SUBSTITUTION: readonly MistakeKind[] = ["substitution"];
const SUBSTITUTION_AND_PUNCTUATION: readonly MistakeKind[] = ["substitution", "punctuation"];

export function classify_word_pair(passage: string, typed: string, hindi: boolean): readonly MistakeKind[] {
  return classify_forms(word_forms(passage, hindi), word_forms(typed, hindi), hindi);
}
