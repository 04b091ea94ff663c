import { describe, expect, it } from "vitest";
import { evaluate_by_rules } from "./evaluate_by_rules";
import { find_evaluation_rules } from "./builtin_evaluation_rules";
import type { EvaluationContext } from "./evaluation_rules";

const SSC = find_evaluation_rules("ssc-2022");
const hindi: EvaluationContext = { language: "Hindi", allotted_seconds: 600, used_seconds: 600 };
const PASSAGE = "भारत एक विशाल देश है।";

describe("evaluating Unicode Hindi", () => {
  it.each([
    ["spelling", "भरत एक विशाल देश है।", "भारत", "भरत"],
    ["omission", "भारत विशाल देश है।", "एक", ""],
    ["punctuation", "भारत एक विशाल देश है", "है।", "है"],
    ["substitution", "भारत एक बड़ा देश है।", "विशाल", "बड़ा"],
  ])("%s: %s", (kind, typed, passage_text, typed_text) => {
    const evaluation = evaluate_by_rules(SSC, PASSAGE, typed, hindi);
    expect(evaluation.mistake_list.map((m) => [m.kind, m.passage_text, m.typed_text])).toEqual([
      [kind, passage_text, typed_text],
    ]);
  });

  it("counts words by spaces and key depressions by aksharas", () => {
    const evaluation = evaluate_by_rules(SSC, PASSAGE, PASSAGE, hindi);
    expect(evaluation.mistake_list).toEqual([]);
    expect(evaluation.words_in_passage).toBe(5);
    // भा र त ␠ ए क ␠ वि शा ल ␠ दे श ␠ है ।
    expect(evaluation.key_depressions).toBe(16);
  });
});
