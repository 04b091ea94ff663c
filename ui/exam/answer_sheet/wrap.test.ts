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
