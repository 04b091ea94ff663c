import { describe, expect, it } from "vitest";
import { find_evaluation_rules } from "@/typing/evaluation/builtin_evaluation_rules";
import { evaluate_by_rules } from "@/typing/evaluation/evaluate_by_rules";
import { layout_marked_text } from "./marked_text";

// Every character 10 pixels wide, so the lines can be worked out by hand.
const measure = (piece: string) => piece.length * 10;
const context = { language: "English", allotted_seconds: 600, used_seconds: 600 };

function marked(passage: string, typed: string, width = 1000) {
  const { mistake_list } = evaluate_by_rules(find_evaluation_rules("ssc-2022"), passage, typed, context);
  return layout_marked_text(typed, mistake_list, width, measure).map((line) =>
    line.map((piece) => [piece.text, piece.marked, piece.before.join(","), piece.after.join(",")]),
  );
}

describe("layout_marked_text", () => {
  it("marks each wrong word, numbers it after the word, and puts a caret where a word is missing", () => {
    expect(marked("the quick brown fox jumps", "the quikc fox jumps")).toEqual([
      [
        ["the", false, "", ""],
        ["quikc", true, "", "1"],
        ["fox", false, "2", ""],
        ["jumps", false, "", ""],
      ],
    ]);
  });

  it("wraps at the width, keeps typed line breaks, and numbers untyped words after the last one", () => {
    expect(marked("aaa bbb ccc ddd", "aaa bbb\nccc", 75)).toEqual([
      [
        ["aaa", false, "", ""],
        ["bbb", false, "", ""],
      ],
      // 1: the line break put in, marked where it was typed; 2: "ddd" never typed, after the last word.
      [["ccc", false, "1", "2"]],
    ]);
    // A word wider than the line is cut into pieces that each fit, and nothing of it is lost.
    const lines = marked("aaa bbb", "aaaa bbb cccccccccccccccc", 100).map((line) => line.map((piece) => piece[0]));
    expect(lines[0]).toEqual(["aaaa", "bbb"]);
    expect(lines.slice(1).every((line) => line.length === 1 && measure(line[0] as string) <= 100)).toBe(true);
    expect(lines.slice(1).flat().join("")).toBe("c".repeat(16));
  });

  it("cuts a Devanagari word wider than the line between letters, never before a vowel sign or inside a conjunct", () => {
    // 34 characters of 10 pixels; a cut by characters at 100 pixels would start lines with ि and ष.
    const typed = "ककि".repeat(4) + "क्षि".repeat(4) + "ककि".repeat(2);
    const lines = layout_marked_text(typed, [], 100, measure).map((line) => line.map((piece) => piece.text));
    expect(lines.flat().join("")).toBe(typed);
    expect(lines.every((line) => line.length === 1 && measure(line[0]) <= 100)).toBe(true);
    expect(lines.filter((line) => /^[\u093e-\u094d]|^ष/.test(line[0]))).toEqual([]);
  });

  it("gives nothing to draw for an empty answer", () => {
    expect(marked("aaa", "")).toEqual([]);
  });
});
