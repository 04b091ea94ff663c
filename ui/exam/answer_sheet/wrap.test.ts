import { describe, expect, it } from "vitest";
import { wrap } from "./wrap";

// Every character is 10 wide, so a width of 100 holds 10 characters.
const measure = (text: string) => text.length * 10;

describe("wrap", () => {
  it.each([
    { name: "empty text gives one empty line", text: "", lines: [""] },
    { name: "a short line stays whole", text: "one two", lines: ["one two"] },
    { name: "exactly the width fits", text: "abcde fghi", lines: ["abcde fghi"] },
    { name: "breaks at the blank before the word that overflows", text: "one two three", lines: ["one two", "three"] },
    {
      name: "a word wider than the width alone",
      text: "abcdefghijklmnopqrstuvwxy",
      lines: ["abcdefghij", "klmnopqrst", "uvwxy"],
    },
    {
      name: "a wide word after other words starts a line of its own",
      text: "ab abcdefghijklmno z",
      lines: ["ab", "abcdefghij", "klmno z"],
    },
    { name: "empty lines are kept", text: "a\n\nb\n", lines: ["a", "", "b", ""] },
    { name: "CRLF breaks like LF", text: "a\r\nb", lines: ["a", "b"] },
    { name: "only line breaks", text: "\n\n", lines: ["", "", ""] },
    { name: "trailing blanks are dropped", text: "end   \nx\t ", lines: ["end", "x"] },
    { name: "blanks at a paragraph's start stay", text: "  indented", lines: ["  indented"] },
    { name: "the blank run at a break is dropped", text: "abcdefgh     ijk", lines: ["abcdefgh", "ijk"] },
    {
      name: "a leading blank run wider than the width breaks between characters too",
      text: " ".repeat(25) + "x",
      lines: [" ".repeat(10), " ".repeat(10), "     x"],
    },
    { name: "no breaking inside a surrogate pair", text: "😀".repeat(6), lines: ["😀😀😀😀😀", "😀"] },
    // A vowel sign or the rest of a conjunct alone at a line's start would be drawn apart from its letter.
    { name: "no line starts with a vowel sign", text: `${"क".repeat(9)}कि`, lines: ["क".repeat(9), "कि"] },
    { name: "no breaking inside a conjunct", text: "क्षि".repeat(3), lines: ["क्षिक्षि", "क्षि"] },
  ])("$name", ({ text, lines }) => {
    expect(wrap(text, 100, measure)).toEqual(lines);
  });

  it("keeps every line within the width on a long text with a 5,000-character word", () => {
    const text = `${"word ".repeat(300)}${"x".repeat(5000)} tail`;
    const lines = wrap(text, 100, measure);
    expect(lines.every((line) => measure(line) <= 100)).toBe(true);
    expect(lines.join("").replace(/\s/g, "")).toBe(text.replace(/\s/g, ""));
    expect(lines.filter((line) => /^x+$/.test(line))).toHaveLength(500);
  });
});

describe("wrap with a proportional font that kerns", () => {
  // Letters of different widths, and each pair of neighbours moved by up to half a pixel either way, as kerning does:
  // the width of a line is not the sum of its words' widths.
  const measure = (text: string) => {
    let total = 0;
    for (let i = 0; i < text.length; i++) {
      const code = text.charCodeAt(i);
      total += 6 + (code % 7) * 2;
      if (i > 0) total += (((text.charCodeAt(i - 1) * 31 + code) % 11) - 5) / 10;
    }
    return total;
  };
  /** The rule as stated: the whole line measured again before each run is added. */
  function measured_whole(text: string, width: number): string[] {
    const lines: string[] = [];
    for (const paragraph of text.split(/\r?\n/)) {
      let line = "";
      for (const run of paragraph.match(/\s+|\S+/g) ?? []) {
        if (line !== "" && measure(line + run) > width) {
          lines.push(line.trimEnd());
          line = "";
          if (/^\s/.test(run)) continue;
        }
        if (line === "" && measure(run) > width) {
          for (const character of run) {
            if (line !== "" && measure(line + character) > width) {
              lines.push(line);
              line = "";
            }
            line += character;
          }
        } else line += run;
      }
      lines.push(line.trimEnd());
    }
    return lines;
  }
  const WORDS = ["the", "Quick", "brown", "fox,", "jumps", "AVOWAL", "Type", "of", "i", "WW", "llama", "over", "lazy"];
  function text_of(seed: number, words: number): string {
    let state = seed;
    const next = () => (state = (state * 1103515245 + 12345) % 2147483648);
    const parts: string[] = [];
    for (let i = 0; i < words; i++) {
      parts.push(WORDS[next() % WORDS.length]);
      parts.push(next() % 17 === 0 ? "\n" : next() % 9 === 0 ? "  " : " ");
    }
    return parts.join("");
  }

  it.each([
    { seed: 1, words: 400, width: 300 },
    { seed: 2, words: 400, width: 97.5 },
    { seed: 3, words: 1200, width: 1500 },
    { seed: 4, words: 200, width: 41 },
    { seed: 5, words: 800, width: 620.3 },
  ])("breaks exactly where measuring the whole line does (seed $seed, width $width)", ({ seed, words, width }) => {
    const text = text_of(seed, words);
    expect(wrap(text, width, measure)).toEqual(measured_whole(text, width));
  });
});
