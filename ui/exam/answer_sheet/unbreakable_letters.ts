import { split_aksharas } from "@/typing/unicode_hindi";

const is_low_surrogate = (code: number) => code >= 0xdc00 && code <= 0xdfff;

/**
 * The text as the pieces a line may break between when a word is wider than the line: a Devanagari letter with
 * its signs and joined consonants stays whole (a vowel sign alone at a line's start would be drawn on a dotted
 * circle), and so does a character outside the basic plane.
 */
export function unbreakable_letters(text: string): string[] {
  const letters: string[] = [];
  for (const letter of split_aksharas(text)) {
    if (letters.length > 0 && is_low_surrogate(letter.charCodeAt(0))) letters[letters.length - 1] += letter;
    else letters.push(letter);
  }
  return letters;
}
