/** How a passage character is drawn, by what the typist has done with it. */
export type CharacterColour = "correct" | "wrong" | "to_type" | "skipped" | "pending";

export const CHARACTER_COLOUR_CLASSES: Record<CharacterColour, string> = {
  correct: "text-green-600",
  wrong: "text-red-600 bg-red-50",
  to_type: "text-slate-700 bg-blue-50 underline",
  skipped: "text-amber-600 line-through",
  pending: "text-slate-400",
};

/**
 * How one passage word is coloured: the word being typed against the live word, a finished
 * ("typed") word against its aligned typed word, or uniformly.
 */
export type WordDisplay = "current" | "typed" | "skipped" | "pending";

/** Colour of character `index` of a passage word, compared with `typed_word` where that applies. */
export function character_colour(
  display: WordDisplay,
  word: string,
  typed_word: string,
  index: number,
): CharacterColour {
  switch (display) {
    case "skipped":
      return "skipped";
    case "pending":
      return "pending";
    case "current":
    case "typed":
      if (index < typed_word.length) {
        return typed_word.charCodeAt(index) === word.charCodeAt(index) ? "correct" : "wrong";
      }
      return display === "current" ? "to_type" : "pending";
  }
}
