import type { PassageToken, PassageWord, WordAlignment } from "./word_aligner";
import type { WordDisplay } from "./passage_colours";

/** The passage as drawn: whitespace before the first word, then each word with the whitespace after it. */
export interface PassagePieces {
  leading: PassageToken[];
  gaps: PassageToken[][];
}

export function group_passage_pieces(tokens: readonly PassageToken[]): PassagePieces {
  const leading: PassageToken[] = [];
  const gaps: PassageToken[][] = [];
  for (const token of tokens) {
    if (token.type === "word") gaps.push([]);
    else (gaps.length > 0 ? gaps[gaps.length - 1] : leading).push(token);
  }
  return { leading, gaps };
}

export interface CaretPosition {
  wordIndex: number;
  characterIndex: number;
  /** False once every word is done: the position still drives scrolling but no caret is drawn. */
  drawn: boolean;
}

export function caret_position(words: readonly PassageWord[], alignment: WordAlignment): CaretPosition | null {
  if (words.length === 0) return null;
  const index = alignment.currentWordIndex;
  if (index >= words.length) {
    const last = words.length - 1;
    return { wordIndex: last, characterIndex: words[last].text.length - 1, drawn: false };
  }
  const live_length = alignment.currentLiveWord?.length ?? 0;
  return {
    wordIndex: index,
    characterIndex: Math.min(live_length, words[index].text.length - 1),
    drawn: true,
  };
}

/** How word `index` is coloured and which typed text it is compared with. */
export function word_display(alignment: WordAlignment, index: number): { display: WordDisplay; typedWord: string } {
  if (index === alignment.currentWordIndex) {
    return { display: "current", typedWord: alignment.currentLiveWord ?? "" };
  }
  switch (alignment.statuses[index]) {
    case "skipped":
      return { display: "skipped", typedWord: "" };
    case "pending":
      return { display: "pending", typedWord: "" };
    default:
      return { display: "typed", typedWord: alignment.aligned[index] ?? "" };
  }
}
