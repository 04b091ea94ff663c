import type { TypedLetters } from "@/typing/scorer";
import { has_unicode_devanagari, is_devanagari_code, split_aksharas } from "@/typing/unicode_hindi";
import { common_prefix } from "@/typing/common_prefix";

/** The letters typed and those right, as `count_typed_letters` gives them, kept up to date one edit at a time. */
export interface LiveLetterCount {
  count(typed: string): TypedLetters;
}

/** Devanagari code units in `text[from, end)`. */
function devanagari_in(text: string, from: number): number {
  let count = 0;
  for (let i = from; i < text.length; i++) if (is_devanagari_code(text.charCodeAt(i))) count++;
  return count;
}

/** Positions in `[from, to)` of `typed` that equal the passage's at the same position. */
function matches(passage: ArrayLike<unknown>, typed: ArrayLike<unknown>, from: number, to: number): number {
  const end = Math.min(to, passage.length);
  let correct = 0;
  for (let i = from; i < end; i++) {
    if (typed[i] === passage[i]) correct++;
  }
  return correct;
}

/**
 * Counts a practice attempt's letters for its live figures. A key changes the end of the text, so only the part after
 * the first changed character is compared again: a long answer costs a key no more than a short one, and a Unicode
 * Hindi answer is not cut into letters whole on every key.
 */
export function create_live_letter_count(passage: string): LiveLetterCount {
  const passage_is_hindi = has_unicode_devanagari(passage);
  let passage_letters: string[] | null = null;
  let previous = "";
  let correct = 0;
  /** Devanagari code units in the typed text, so a key need not look through all of it. */
  let devanagari = 0;
  // Unicode Hindi (in the passage or the typed text) counts by letter: the typed letters and where each starts.
  let by_letter = passage_is_hindi;
  const letters: string[] = [];
  const starts: number[] = [];

  const hindi_passage = () => (passage_letters ??= split_aksharas(passage));

  /** Re-cuts the typed text into letters from the letter holding `changed - 1` on; the earlier ones stand. */
  function recount_letters(typed: string, changed: number) {
    const passage_at = hindi_passage();
    let kept = letters.length;
    while (kept > 0 && starts[kept - 1] > changed - 1) kept--;
    // The letter holding the last unchanged character may take what follows it.
    if (kept > 0 && changed > 0) kept--;
    for (let i = kept; i < letters.length; i++) if (letters[i] === passage_at[i]) correct--;
    const from = kept > 0 ? starts[kept] : 0;
    letters.length = kept;
    starts.length = kept;
    let at = from;
    for (const letter of split_aksharas(typed.slice(from))) {
      if (letter === passage_at[letters.length]) correct++;
      starts.push(at);
      letters.push(letter);
      at += letter.length;
    }
  }

  return {
    count(typed) {
      let changed = common_prefix(previous, typed);
      devanagari += devanagari_in(typed, changed) - devanagari_in(previous, changed);
      const hindi = passage_is_hindi || devanagari > 0;
      if (hindi !== by_letter) {
        // The text began or stopped holding Devanagari: counted afresh by the other rule.
        by_letter = hindi;
        letters.length = 0;
        starts.length = 0;
        correct = 0;
        changed = 0;
        previous = "";
      }
      if (by_letter) recount_letters(typed, changed);
      else
        correct +=
          matches(passage, typed, changed, typed.length) - matches(passage, previous, changed, previous.length);
      previous = typed;
      return { total: by_letter ? letters.length : typed.length, correct };
    },
  };
}
