import { has_unicode_devanagari, split_aksharas } from "./unicode_hindi";

/** One typing attempt's score; the keys double as the result tables' column names. */
export interface TypingResult {
  gross_wpm: number;
  net_wpm: number;
  total_characters: number;
  correct_characters: number;
  incorrect_characters: number;
  accuracy_percentage: number;
}

const CHARACTERS_PER_WORD = 5;

/** Rounds on the double product with halves going up, so 1.005 gives 1 and 0.125 gives 0.13. */
export function round_to_hundredths(x: number): number {
  return Math.round(x * 100) / 100;
}

/** Typed letters equal to the passage's letter at the same position. */
function correct_by_position(passage: ArrayLike<unknown>, typed: ArrayLike<unknown>): number {
  const compared = Math.min(typed.length, passage.length);
  let correct = 0;
  for (let i = 0; i < compared; i++) {
    if (typed[i] === passage[i]) correct++;
  }
  return correct;
}

// The live figures score the same passage on every keystroke: it is split once.
let split_passage: { text: string; letters: string[] } = { text: "", letters: [] };

function passage_aksharas(passage: string): string[] {
  if (split_passage.text !== passage) split_passage = { text: passage, letters: split_aksharas(passage) };
  return split_passage.letters;
}

/**
 * Scores typed text against the passage, UTF-16 unit by unit at the same position; Unicode Hindi letter by letter
 * (akshara), so a conjunct or a vowel sign counts once. The texts are never realigned: after a dropped character the
 * rest counts only where it happens to match.
 */
export function compute_typing_result(passage: string, typed: string, seconds: number): TypingResult {
  return typing_result_in(count_typed_letters(passage, typed), seconds);
}

/** The letters typed and those right, by the rules above; what a result takes from the texts. */
export interface TypedLetters {
  total: number;
  correct: number;
}

export function count_typed_letters(passage: string, typed: string): TypedLetters {
  if (has_unicode_devanagari(typed) || has_unicode_devanagari(passage)) {
    const typed_letters = split_aksharas(typed);
    return { total: typed_letters.length, correct: correct_by_position(passage_aksharas(passage), typed_letters) };
  }
  return { total: typed.length, correct: correct_by_position(passage, typed) };
}

/** The result of letters counted once, over a time: a clock's new second need not read the texts again. */
export function typing_result_in({ total, correct }: TypedLetters, seconds: number): TypingResult {
  // Anything under one second (and a missing value) counts as one second.
  const minutes = (seconds > 1 ? seconds : 1) / 60;
  const gross = total / CHARACTERS_PER_WORD / minutes;
  const net = Math.max(0, correct / CHARACTERS_PER_WORD / minutes);
  const accuracy = total > 0 ? (correct / total) * 100 : 0;
  return {
    gross_wpm: round_to_hundredths(gross),
    net_wpm: round_to_hundredths(net),
    total_characters: total,
    correct_characters: correct,
    incorrect_characters: total - correct,
    accuracy_percentage: round_to_hundredths(accuracy),
  };
}
