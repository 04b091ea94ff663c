import { memo } from "react";
import type { PassageToken, PassageWord } from "./word_aligner";
import { words_changed, type LiveWordAlignment } from "./incremental_aligner";
import { word_display } from "./passage_layout";
import { PassageWordPiece } from "./PassageWordPiece";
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

/** True when the chunk holds the current word under either props and it is drawn differently (it holds the caret). */
function current_word_moved(a: PassageChunkProps, b: PassageChunkProps): boolean {
  const before = a.alignment.currentWordIndex;
  const now = b.alignment.currentWordIndex;
  const held = (before >= a.first && before < a.end) || (now >= a.first && now < a.end);
  if (!held) return false;
  return (
    before !== now ||
    a.alignment.currentLiveWord !== b.alignment.currentLiveWord ||
    a.caretCharacterIndex !== b.caretCharacterIndex
  );
}

function same_chunk(a: PassageChunkProps, b: PassageChunkProps): boolean {
  if (a.first !== b.first || a.end !== b.end || a.words !== b.words || a.gaps !== b.gaps || a.marks !== b.marks) {
    return false;
  }
  return !current_word_moved(a, b) && !words_changed(a.alignment, b.alignment, a.first, a.end);
}

/** A run of passage words, skipped entirely by a keystroke that changes none of them. */
export const PassageChunk = memo(function PassageChunk(props: PassageChunkProps) {
  const { first, end, words, gaps, alignment, caretCharacterIndex, marks } = props;
  const pieces = [];
  for (let index = first; index < end; index++) {
    const { display, typedWord } = word_display(alignment, index);
    pieces.push(
      <PassageWordPiece
        key={index}
        index={index}
        word={words[index].text}
        display={display}
        typedWord={typedWord}
        caretIndex={index === alignment.currentWordIndex ? caretCharacterIndex : -1}
        gap={gaps[index]}
        marks={marks}
      />,
    );
  }
  return pieces;
}, same_chunk);
