import { useLayoutEffect, useMemo, useRef, useState } from "react";
import { align_typed_words, passage_words, tokenize_passage } from "./word_aligner";
import { caret_position, group_passage_pieces, word_display } from "./passage_layout";
import { PassageGap, PassageWordPiece } from "./PassageWordPiece";
import { MONOSPACE_FONT_STACK } from "./languages";

export const PASSAGE_VIEW_LINES = 5;
/** Used until the real line height has been measured. */
export const DEFAULT_LINE_HEIGHT_PX = 50;
const DEFAULT_ENGLISH_FONT_SIZE_PX = 24;

export interface PassageFontStyle {
  fontFamily?: string;
  /** Pixels. */
  fontSize: number;
}

export interface PassageViewProps {
  rawContent: string;
  typed: string;
  hindi: boolean;
  /** Font list and size for legacy Hindi text. */
  devlysStyle: PassageFontStyle;
  /** Size for English text, drawn in the monospace list. */
  englishStyle?: PassageFontStyle;
}

/**
 * The passage above the typing box: every word coloured by how it was typed, a caret on the next
 * character, and a five-line window that keeps the caret's line in the middle.
 */
export function PassageView({ rawContent, typed, hindi, devlysStyle, englishStyle }: PassageViewProps) {
  const windowRef = useRef<HTMLDivElement>(null);
  const textRef = useRef<HTMLDivElement>(null);
  const [lineHeight, setLineHeight] = useState(DEFAULT_LINE_HEIGHT_PX);

  const tokens = useMemo(() => tokenize_passage(rawContent), [rawContent]);
  const words = useMemo(() => passage_words(tokens), [tokens]);
  const pieces = useMemo(() => group_passage_pieces(tokens), [tokens]);
  const alignment = useMemo(() => align_typed_words(words, typed), [words, typed]);
  const caret = caret_position(words, alignment);

  const hindiFontSize = devlysStyle.fontSize;
  const englishFontSize = englishStyle?.fontSize ?? DEFAULT_ENGLISH_FONT_SIZE_PX;
  const fontStyle = hindi
    ? { fontFamily: devlysStyle.fontFamily, fontSize: hindiFontSize }
    : { fontFamily: MONOSPACE_FONT_STACK, fontSize: englishFontSize };

  useLayoutEffect(() => {
    const text = textRef.current;
    if (!text) return;
    const measured = parseFloat(getComputedStyle(text).lineHeight);
    if (measured > 0) setLineHeight(measured);
  }, [rawContent, hindi, hindiFontSize, englishFontSize]);

  const caretWordIndex = caret?.wordIndex;
  const caretCharacterIndex = caret?.characterIndex;
  useLayoutEffect(() => {
    const view = windowRef.current;
    if (!view || caretWordIndex === undefined || caretCharacterIndex === undefined) return;
    const character = textRef.current?.querySelector(`[data-word-index="${caretWordIndex}"]`)?.children[
      caretCharacterIndex
    ];
    if (!character) return;
    const top = character.getBoundingClientRect().top - view.getBoundingClientRect().top - view.clientTop + view.scrollTop;
    const target = top - view.clientHeight / 2 + lineHeight / 2;
    const end = Math.max(0, view.scrollHeight - view.clientHeight);
    // The window's CSS makes this a smooth scroll.
    view.scrollTop = Math.min(Math.max(target, 0), end);
  }, [typed, alignment.currentWordIndex, lineHeight, caretWordIndex, caretCharacterIndex]);

  return (
    <div
      ref={windowRef}
      className="overflow-y-auto scroll-smooth pr-2"
      style={{ height: PASSAGE_VIEW_LINES * lineHeight }}
    >
      <div ref={textRef} className="leading-relaxed tracking-wide" style={fontStyle}>
        <PassageGap tokens={pieces.leading} />
        {words.map((word, index) => {
          const { display, typedWord } = word_display(alignment, index);
          return (
            <PassageWordPiece
              key={index}
              index={index}
              word={word.text}
              display={display}
              typedWord={typedWord}
              caretIndex={caret?.drawn && caret.wordIndex === index ? caret.characterIndex : -1}
              gap={pieces.gaps[index]}
            />
          );
        })}
      </div>
    </div>
  );
}
