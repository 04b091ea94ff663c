import { memo, type ReactNode } from "react";
import type { PassageToken } from "./word_aligner";
import { CHARACTER_COLOUR_CLASSES, type WordDisplay } from "./passage_colours";
import { character_class, type PassageMarks } from "./passage_marks";
import { has_unicode_devanagari, split_aksharas } from "./unicode_hindi";

export interface PassageWordPieceProps {
  index: number;
  word: string;
  display: WordDisplay;
  /** The live word for the current word, the aligned typed word for a typed one, else empty. */
  typedWord: string;
  /** Character under the drawn caret, or -1. */
  caretIndex: number;
  /** The whitespace tokens that follow the word up to the next word. */
  gap: readonly PassageToken[];
  marks: PassageMarks;
}

/** Whitespace between words: spaces in the pending colour, line feeds as line breaks. */
export const PassageGap = memo(function PassageGap({ tokens }: { tokens: readonly PassageToken[] }) {
  return tokens.map((token) =>
    token.type === "newline" ? (
      <br key={token.start} />
    ) : (
      <span key={token.start} className={CHARACTER_COLOUR_CLASSES.pending}>
        {" "}
      </span>
    ),
  );
});

/**
 * Where each drawn letter of a word starts and ends: a code unit for English and legacy Hindi, an akshara for
 * Unicode Hindi, whose vowel signs and conjuncts must stay in one piece of text to be shaped.
 */
function letter_spans(word: string): Array<readonly [number, number]> {
  if (!has_unicode_devanagari(word)) return Array.from({ length: word.length }, (_, i) => [i, i + 1] as const);
  const spans: Array<readonly [number, number]> = [];
  let start = 0;
  for (const letter of split_aksharas(word)) {
    spans.push([start, start + letter.length]);
    start += letter.length;
  }
  return spans;
}

/**
 * One passage word and the whitespace after it. Memoised on plain values, so a keystroke
 * re-renders only the words whose status, typed text or caret changed.
 */
export const PassageWordPiece = memo(function PassageWordPiece({
  index,
  word,
  display,
  typedWord,
  caretIndex,
  gap,
  marks,
}: PassageWordPieceProps) {
  const characters: ReactNode[] = [];
  // Unicode Hindi letters of a word drawn in one colour stay in one piece: fewer boxes for the complex-script layout
  // to shape. The word being typed and the typed ones keep a piece per letter, so a key only recolours letters: a
  // piece split or joined makes WebKit lay out and repaint the whole passage window.
  const one_piece = has_unicode_devanagari(word) && (display === "pending" || display === "skipped");
  let run: { start: number; end: number; className: string } | null = null;
  const close_run = () => {
    if (!run) return;
    characters.push(
      <span key={run.start} className={run.className}>
        {word.slice(run.start, run.end)}
      </span>,
    );
    run = null;
  };
  for (const [start, end] of letter_spans(word)) {
    let className = character_class(marks, display, word, typedWord, end - 1);
    for (let i = start; i < end - 1; i++) {
      const here = character_class(marks, display, word, typedWord, i);
      if (here === CHARACTER_COLOUR_CLASSES.wrong) className = here;
    }
    const caret = caretIndex >= start && caretIndex < end;
    if (one_piece && !caret) {
      if (run && run.className === className) run.end = end;
      else {
        close_run();
        run = { start, end, className };
      }
      continue;
    }
    close_run();
    characters.push(
      <span key={start} className={className} data-caret={caret ? "" : undefined}>
        {word.slice(start, end)}
      </span>,
    );
  }
  close_run();
  return (
    <>
      <span className="inline-block" data-word-index={index}>
        {characters}
      </span>
      <PassageGap tokens={gap} />
    </>
  );
});
