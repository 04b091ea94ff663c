import { unbreakable_letters } from "@/exam/answer_sheet/unbreakable_letters";
import type { RuleMistake } from "@/typing/evaluation/evaluation_rules";

/** A piece of one line of the typed text: a word, marked when a mistake covers it, with the numbers it carries. */
export interface MarkedPiece {
  text: string;
  /** Pixels from the line's start. */
  x: number;
  marked: boolean;
  /** Mistakes anchored here, shown after the word. */
  after: number[];
  /** Mistakes with nothing typed (a word left out, a line break), shown as a caret before the word. */
  before: number[];
}

const TAB_SPACES = 4;

interface Word {
  text: string;
  start: number;
  end: number;
  /** Whitespace before it: spaces counted, a line break forcing a new line. */
  spaces: number;
  breaks: boolean;
}

function split_words(text: string): Word[] {
  const words: Word[] = [];
  let i = 0;
  while (i < text.length) {
    let spaces = 0;
    let breaks = false;
    while (i < text.length && /\s/.test(text[i])) {
      if (text[i] === "\n") {
        breaks = true;
        spaces = 0;
      } else spaces += text[i] === "\t" ? TAB_SPACES : 1;
      i++;
    }
    if (i >= text.length) break;
    const start = i;
    while (i < text.length && !/\s/.test(text[i])) i++;
    words.push({ text: text.slice(start, i), start, end: i, spaces, breaks });
  }
  return words;
}

/** Index of the first word ending after the offset (the word holding it, or the next); the last word past the end. */
function word_at(words: readonly Word[], offset: number): number {
  let low = 0;
  let high = words.length - 1;
  while (low < high) {
    const middle = (low + high) >> 1;
    if (words[middle].end > offset) high = middle;
    else low = middle + 1;
  }
  return low;
}

/**
 * Lays the typed text out in lines no wider than `width`, each word marked when a mistake's typed text covers it and
 * carrying the numbers (from 1, in list order) of the mistakes anchored at it. Words longer than a line are cut.
 */
export function layout_marked_text(
  text: string,
  mistakes: readonly RuleMistake[],
  width: number,
  measure: (piece: string) => number,
  /** Room the numbers of a word take beside it. */
  label_width: (numbers: readonly number[]) => number = () => 0,
): MarkedPiece[][] {
  const words = split_words(text);
  if (words.length === 0) return [];
  const marked = new Array<boolean>(words.length).fill(false);
  const after: number[][] = words.map(() => []);
  const before: number[][] = words.map(() => []);
  mistakes.forEach((mistake, index) => {
    const at = word_at(words, mistake.typed_offset);
    const covers = mistake.typed_text.trim() !== "" && mistake.kind !== "paragraph";
    if (!covers) {
      // Past the last word: after it.
      if (mistake.typed_offset >= words[at].end) after[at].push(index + 1);
      else before[at].push(index + 1);
      return;
    }
    const end = mistake.typed_offset + mistake.typed_text.length;
    let last = at;
    for (let w = at; w < words.length && words[w].start < end; w++) {
      marked[w] = true;
      last = w;
    }
    after[last].push(index + 1);
  });

  const space = measure(" ");
  const lines: MarkedPiece[][] = [];
  let line: MarkedPiece[] = [];
  let x = 0;
  words.forEach((word, index) => {
    if (word.breaks && (line.length > 0 || lines.length > 0)) {
      lines.push(line);
      line = [];
      x = 0;
    }
    let piece = word.text;
    const room =
      (after[index].length > 0 ? label_width(after[index]) : 0) +
      (before[index].length > 0 ? label_width(before[index]) : 0);
    let piece_width = measure(piece) + room;
    const gap = line.length > 0 || word.breaks ? word.spaces * space : 0;
    if (line.length > 0 && x + gap + piece_width > width) {
      lines.push(line);
      line = [];
      x = 0;
    } else x += gap;
    // A word wider than a whole line is cut where it fills one.
    // Between letters, never inside one: a vowel sign alone at a line's start would be drawn apart from its letter.
    let letters = piece_width > width ? unbreakable_letters(piece) : [];
    while (piece_width > width && letters.length > 1) {
      let cut = letters.length - 1;
      while (cut > 1 && measure(letters.slice(0, cut).join("")) > width) cut = Math.floor(cut * 0.8);
      line.push({ text: letters.slice(0, cut).join(""), x, marked: marked[index], after: [], before: before[index] });
      lines.push(line);
      line = [];
      x = 0;
      letters = letters.slice(cut);
      piece = letters.join("");
      piece_width = measure(piece) + room;
    }
    line.push({
      text: piece,
      x,
      marked: marked[index],
      after: after[index],
      before: piece === word.text ? before[index] : [],
    });
    x += piece_width;
  });
  if (line.length > 0) lines.push(line);
  return lines;
}
