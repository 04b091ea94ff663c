import { unbreakable_letters } from "./unbreakable_letters";

/** Width of a text in the font being drawn. */
export type MeasureText = (text: string) => number;

const LINE_BREAK = /\r?\n/;
// Alternate runs of whitespace and of everything else; every character lands in exactly one run.
const RUNS = /\s+|\S+/g;
const WHITESPACE_RUN = /^\s/;

/**
 * Breaks a text into lines no wider than the width: at whitespace where possible, between characters when a run of
 * non-blank characters is wider than the width on its own (between letters, never inside one). Every paragraph gives at least one line; whitespace
 * at a paragraph's start stays, the whitespace where a line breaks and at a line's end is dropped.
 */
export function wrap(text: string, width: number, measure: MeasureText): string[] {
  const lines: string[] = [];
  for (const paragraph of text.split(LINE_BREAK)) {
    let line = "";
    for (const run of paragraph.match(RUNS) ?? []) {
      if (line !== "" && measure(line + run) > width) {
        lines.push(line.trimEnd());
        line = "";
        if (WHITESPACE_RUN.test(run)) continue;
      }
      if (line === "" && measure(run) > width) {
        // Between letters, never inside one.
        for (const character of unbreakable_letters(run)) {
          if (line !== "" && measure(line + character) > width) {
            lines.push(line);
            line = "";
          }
          line += character;
        }
      } else {
        line += run;
      }
    }
    lines.push(line.trimEnd());
  }
  return lines;
}
