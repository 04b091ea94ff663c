import { unbreakable_letters } from "./unbreakable_letters";

/** Width of a text in the font being drawn. */
export type MeasureText = (text: string) => number;

const LINE_BREAK = /\r?\n/;
// Alternate runs of whitespace and of everything else; every character lands in exactly one run.
const RUNS = /\s+|\S+/g;
const WHITESPACE_RUN = /^\s/;
// Pieces measured alone add up to the joined text's width within a small fraction of a pixel (a font's kerning
// across a blank); a line whose pieces add up to less than this share of the width fits without measuring it whole.
const SURE_FIT_SHARE = 0.98;

/**
 * Breaks a text into lines no wider than the width: at whitespace where possible, between characters when a run of
 * non-blank characters is wider than the width on its own (between letters, never inside one). Every paragraph gives at least one line; whitespace
 * at a paragraph's start stays, the whitespace where a line breaks and at a line's end is dropped.
 */
export function wrap(text: string, width: number, measure: MeasureText): string[] {
  // Each run is measured once, and a line is measured whole only near the width: a long text otherwise measures its
  // whole line again at every word.
  const widths = new Map<string, number>();
  const width_of = (run: string) => {
    let known = widths.get(run);
    if (known === undefined) {
      known = measure(run);
      widths.set(run, known);
    }
    return known;
  };
  const sure_fit = width * SURE_FIT_SHARE;
  /** The width of the line with the run added, or null when it would be wider than the width. */
  const joined_width = (line: string, line_width: number, run: string) => {
    const sum = line_width + width_of(run);
    if (sum <= sure_fit) return sum;
    const joined = measure(line + run);
    return joined > width ? null : joined;
  };
  const lines: string[] = [];
  for (const paragraph of text.split(LINE_BREAK)) {
    let line = "";
    let line_width = 0;
    for (const run of paragraph.match(RUNS) ?? []) {
      if (line !== "") {
        const joined = joined_width(line, line_width, run);
        if (joined !== null) {
          line += run;
          line_width = joined;
          continue;
        }
        lines.push(line.trimEnd());
        line = "";
        if (WHITESPACE_RUN.test(run)) continue;
      }
      if (width_of(run) > width) {
        // Between letters, never inside one.
        for (const character of unbreakable_letters(run)) {
          if (line !== "" && measure(line + character) > width) {
            lines.push(line);
            line = "";
          }
          line += character;
        }
        line_width = measure(line);
      } else {
        line = run;
        line_width = width_of(run);
      }
    }
    lines.push(line.trimEnd());
  }
  return lines;
}
