import { useLayoutEffect, useMemo, useRef, useState, type ReactElement } from "react";
import { passage_words, tokenize_passage } from "./word_aligner";
import { create_incremental_aligner } from "./incremental_aligner";
import { caret_position, group_passage_pieces, type CaretPosition } from "./passage_layout";
import { centred_scroll_top, content_box, type ContentBox } from "./caret_geometry";
import { PassageGap } from "./PassageWordPiece";
import {
  chunk_drawn_same,
  PassageChunk,
  PASSAGE_CHUNK_WORDS,
  type ChunkDrawing,
  type PassageChunkProps,
} from "./PassageChunk";
import { MONOSPACE_FONT_STACK } from "@/content/languages";
import { FULL_PASSAGE_MARKS, type PassageMarks } from "./passage_marks";
import { useCaretBlink, type KeySubscription } from "./use_caret_blink";
import "./passage_caret.css";

export const PASSAGE_VIEW_LINES = 5;
/** Used until the real line height has been measured. */
export const DEFAULT_LINE_HEIGHT_PX = 50;
const DEFAULT_ENGLISH_FONT_SIZE_PX = 24;
/** Width of the caret bar, drawn just left of the caret character. */
const CARET_BAR_PX = 2;
/**
 * Words drawn at once. Far above any built-in passage (about 1,200 words), so those are drawn whole; a passage
 * longer than this is drawn a page at a time, the page holding the caret, because laying out every character of
 * a 100,000-character text takes WebKit many seconds. A multiple of the chunk size.
 */
export const PASSAGE_PAGE_WORDS = 64 * PASSAGE_CHUNK_WORDS;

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
  /** What the passage shows while typing; everything unless a test's conduct says otherwise. */
  marks?: PassageMarks;
  /** Tells of each key before `typed` follows it, so the key's own frame shows the caret solid. */
  keys?: KeySubscription;
  /** Words drawn at once, a multiple of the chunk size; smaller pages let tests page through a short passage. */
  pageWords?: number;
}

function caret_character(text: HTMLElement | null, caret: CaretPosition | null): Element | undefined {
  if (!text || !caret) return undefined;
  const word = text.querySelector(`[data-word-index="${caret.wordIndex}"]`);
  // A Unicode Hindi letter spans several characters: the piece marked as the caret's is the one to cover.
  return word?.querySelector("[data-caret]") ?? word?.children[caret.characterIndex];
}

/**
 * The passage above the typing box: every word coloured by how it was typed, a caret on the next
 * character, and a five-line window that keeps the caret's line in the middle.
 */
export function PassageView({
  rawContent,
  typed,
  hindi,
  devlysStyle,
  englishStyle,
  marks = FULL_PASSAGE_MARKS,
  keys,
  pageWords = PASSAGE_PAGE_WORDS,
}: PassageViewProps) {
  const windowRef = useRef<HTMLDivElement>(null);
  const textRef = useRef<HTMLDivElement>(null);
  const caretRef = useRef<HTMLSpanElement>(null);
  const [lineHeight, setLineHeight] = useState(DEFAULT_LINE_HEIGHT_PX);

  const tokens = useMemo(() => tokenize_passage(rawContent), [rawContent]);
  const words = useMemo(() => passage_words(tokens), [tokens]);
  const pieces = useMemo(() => group_passage_pieces(tokens), [tokens]);
  // A keystroke re-aligns only the typed words it can change, not the whole text.
  const aligner = useMemo(() => create_incremental_aligner(words), [words]);
  // Aligned on every render, never taken from a memo: the aligner's arrays hold its last call's text, which a
  // discarded render may have left at another text.
  const alignment = aligner.align(typed);
  const caret = caret_position(words, alignment);
  const pageFirst = caret ? caret.wordIndex - (caret.wordIndex % pageWords) : 0;
  const pageEnd = Math.min(pageFirst + pageWords, words.length);
  const chunkStarts = useMemo(
    () =>
      Array.from(
        { length: Math.ceil((pageEnd - pageFirst) / PASSAGE_CHUNK_WORDS) },
        (_, i) => pageFirst + i * PASSAGE_CHUNK_WORDS,
      ),
    [pageFirst, pageEnd],
  );
  // Read by the resize observer, which outlives renders.
  const currentCaret = useRef(caret);
  currentCaret.current = caret;

  const hindiFontSize = devlysStyle.fontSize;
  const englishFontSize = englishStyle?.fontSize ?? DEFAULT_ENGLISH_FONT_SIZE_PX;
  const hindiFontFamily = devlysStyle.fontFamily;
  const fontStyle = useMemo(
    () =>
      hindi
        ? { fontFamily: hindiFontFamily, fontSize: hindiFontSize }
        : { fontFamily: MONOSPACE_FONT_STACK, fontSize: englishFontSize, fontVariantLigatures: "none" },
    [hindi, hindiFontFamily, hindiFontSize, englishFontSize],
  );

  useLayoutEffect(() => {
    const text = textRef.current;
    if (!text) return;
    const measured = parseFloat(getComputedStyle(text).lineHeight);
    if (measured > 0) setLineHeight(measured);
  }, [rawContent, hindi, hindiFontSize, englishFontSize]);

  /** The caret character's box in the window's content; reads the layout only. */
  const caretBox = () => {
    const view = windowRef.current;
    const character = caret_character(textRef.current, currentCaret.current);
    return view && character ? content_box(view, character) : undefined;
  };
  /** Lays the caret bar over `box`; writes only. */
  const drawCaret = (box: ContentBox) => {
    const bar = caretRef.current;
    if (!bar) return;
    bar.style.left = `${box.left - CARET_BAR_PX}px`;
    bar.style.top = `${box.top}px`;
    bar.style.width = `${box.width + CARET_BAR_PX}px`;
    bar.style.height = `${box.height}px`;
  };

  // The last scroll position asked for: a keystroke on the same line leaves a running smooth scroll alone.
  const scrollTarget = useRef<number | null>(null);

  // Keys restart the blink without a render; without them, a new text does.
  useCaretBlink(caretRef, caret?.drawn === true, keys ? null : typed, keys);

  useLayoutEffect(() => {
    const view = windowRef.current;
    const box = caretBox();
    if (!view || !box) return;
    // Every read before the first write: a read after a write makes the engine lay the window out a second time.
    const target = centred_scroll_top(view, box.top, lineHeight);
    // Aim again when the caret's line moved, or when the typist scrolled the window away from it.
    const away = Math.abs(view.scrollTop - target) > lineHeight;
    drawCaret(box);
    if (target !== scrollTarget.current || away) {
      scrollTarget.current = target;
      // The window's CSS makes this a smooth scroll.
      view.scrollTop = target;
    }
  }, [typed, alignment.currentWordIndex, lineHeight]);

  // When the text re-wraps (a resized window, a late font) the caret follows without scrolling.
  useLayoutEffect(() => {
    const text = textRef.current;
    // Test DOMs have no ResizeObserver.
    if (!text || typeof ResizeObserver === "undefined") return;
    const observer = new ResizeObserver(() => {
      const box = caretBox();
      if (box) drawCaret(box);
    });
    observer.observe(text);
    return () => observer.disconnect();
  }, []);

  // A chunk drawn the same keeps its element, so React passes it by at once: a key builds only the element of the
  // chunk it changed, not one per chunk of the page.
  const drawnChunks = useRef<(ReactElement<PassageChunkProps> | undefined)[]>([]);
  const drawing: ChunkDrawing = {
    words,
    gaps: pieces.gaps,
    alignment,
    caretCharacterIndex: caret?.drawn ? caret.characterIndex : -1,
    marks,
  };
  const windowStyle = useMemo(() => ({ height: PASSAGE_VIEW_LINES * lineHeight }), [lineHeight]);
  const chunks = chunkStarts.map((first, slot) => {
    const end = Math.min(first + PASSAGE_CHUNK_WORDS, pageEnd);
    const before = drawnChunks.current[slot];
    if (before && chunk_drawn_same(before.props, drawing, first, end)) return before;
    const chunk = <PassageChunk key={first} first={first} end={end} {...drawing} />;
    drawnChunks.current[slot] = chunk;
    return chunk;
  });
  drawnChunks.current.length = chunks.length;

  return (
    <div
      ref={windowRef}
      className="passage-window steady-scrollbar relative overflow-y-auto scroll-smooth pr-2 [contain:strict]"
      style={windowStyle}
    >
      <div ref={textRef} className="leading-relaxed tracking-wide" style={fontStyle}>
        {pageFirst === 0 && <PassageGap tokens={pieces.leading} />}
        {chunks}
      </div>
      {/* One element for the whole attempt: inserting a fresh one per keystroke costs WebKit a full repaint. */}
      {caret?.drawn && <span ref={caretRef} className="passage-caret" aria-hidden="true" />}
    </div>
  );
}
