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

/**
 * Scores typed text against the passage, UTF-16 unit by unit at the same position.
 * The texts are never realigned: after a dropped character the rest counts only where it happens to match.
 */
export function compute_typing_result(passage: string, typed: string, seconds: number): TypingResult {
  const total = typed.length;
  const compared = Math.min(total, passage.length);
  let correct = 0;
  for (let i = 0; i < compared; i++) {
    if (typed.charCodeAt(i) === passage.charCodeAt(i)) correct++;
  }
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
