import { memo, useRef, type ReactElement } from "react";
import type { PassageToken, PassageWord } from "./word_aligner";
import { words_changed, type LiveWordAlignment } from "./incremental_aligner";
import { word_display } from "./passage_layout";
import { PassageWordPiece, type PassageWordPieceProps } from "./PassageWordPiece";
import type { PassageMarks } from "./passage_marks";

/** Words per chunk: enough that a keystroke compares a few dozen chunks instead of building every word. */
export const PASSAGE_CHUNK_WORDS = 32;

export interface PassageChunkProps {
  first: number;
  /** One past the chunk's last word. */
  end: number;
  words: readonly PassageWord[];
  gaps: readonly (readonly PassageToken[])[];
  alignment: LiveWordAlignment;
  /** The character under the drawn caret, when the caret is drawn. */
  caretCharacterIndex: number;
  marks: PassageMarks;
}

/** The chunk's inputs, as its props or as the values a parent is about to pass. */
export type ChunkDrawing = Omit<PassageChunkProps, "first" | "end">;

/** True when the chunk holds the current word under either drawing and it is drawn differently (it holds the caret). */
function current_word_moved(a: ChunkDrawing, b: ChunkDrawing, first: number, end: number): boolean {
  const before = a.alignment.currentWordIndex;
  const now = b.alignment.currentWordIndex;
  const held = (before >= first && before < end) || (now >= first && now < end);
  if (!held) return false;
  return (
    before !== now ||
    a.alignment.currentLiveWord !== b.alignment.currentLiveWord ||
    a.caretCharacterIndex !== b.caretCharacterIndex
  );
}

/** True when the words `[first, end)` are drawn alike under the chunk's props `a` and the drawing `b`. */
export function chunk_drawn_same(a: PassageChunkProps, b: ChunkDrawing, first: number, end: number): boolean {
  if (a.first !== first || a.end !== end || a.words !== b.words || a.gaps !== b.gaps || a.marks !== b.marks) {
    return false;
  }
  return !current_word_moved(a, b, first, end) && !words_changed(a.alignment, b.alignment, first, end);
}

type PieceElement = ReactElement<PassageWordPieceProps>;

/** True when `element` draws word `index` with these values. */
function draws(
  element: PieceElement | undefined,
  index: number,
  display: PassageWordPieceProps["display"],
  typedWord: string,
  caretIndex: number,
  gap: PassageWordPieceProps["gap"],
  marks: PassageMarks,
  word: string,
): element is PieceElement {
  if (!element) return false;
  const p = element.props;
  return (
    p.index === index &&
    p.display === display &&
    p.typedWord === typedWord &&
    p.caretIndex === caretIndex &&
    p.gap === gap &&
    p.marks === marks &&
    p.word === word
  );
}

/**
 * A run of passage words, skipped entirely by a keystroke that changes none of them. The chunk holding the current
 * word keeps the element of every word drawn the same, so React passes them by at once and a key builds only the
 * elements of the words it changed.
 */
export const PassageChunk = memo(
  function PassageChunk(props: PassageChunkProps) {
    const { first, end, words, gaps, alignment, caretCharacterIndex, marks } = props;
    const drawn = useRef<(PieceElement | undefined)[]>([]);
    const pieces: PieceElement[] = [];
    for (let index = first; index < end; index++) {
      const { display, typedWord } = word_display(alignment, index);
      const caretIndex = index === alignment.currentWordIndex ? caretCharacterIndex : -1;
      const word = words[index].text;
      const slot = index - first;
      const before = drawn.current[slot];
      if (draws(before, index, display, typedWord, caretIndex, gaps[index], marks, word)) {
        pieces.push(before);
        continue;
      }
      const piece = (
        <PassageWordPiece
          key={index}
          index={index}
          word={word}
          display={display}
          typedWord={typedWord}
          caretIndex={caretIndex}
          gap={gaps[index]}
          marks={marks}
        />
      );
      drawn.current[slot] = piece;
      pieces.push(piece);
    }
    return pieces;
  },
  (a, b) => chunk_drawn_same(a, b, b.first, b.end),
);
