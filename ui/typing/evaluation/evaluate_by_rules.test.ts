import { describe, expect, it } from "vitest";
import { evaluate_by_rules } from "./evaluate_by_rules";
import { BUILTIN_EVALUATION_RULES, find_evaluation_rules } from "./builtin_evaluation_rules";
import type { EvaluationContext, RuleEvaluation } from "./evaluation_rules";
import { compute_typing_result } from "../scorer";

const SSC = find_evaluation_rules("ssc-2022");
const TEN_MINUTES = 600;
const english: EvaluationContext = { language: "English", allotted_seconds: TEN_MINUTES, used_seconds: TEN_MINUTES };
const hindi: EvaluationContext = { language: "Hindi", allotted_seconds: TEN_MINUTES, used_seconds: TEN_MINUTES };

const kinds_of = (evaluation: RuleEvaluation) =>
  evaluation.mistake_list.map(({ kind, weight, passage_text, typed_text }) => ({
    kind,
    weight,
    passage_text,
    typed_text,
  }));

describe("evaluate_by_rules: each mistake kind alone, English", () => {
  const passage = "The quick brown fox jumps over the lazy dog.";
  it.each([
    ["omission", "The quick fox jumps over the lazy dog.", 1, "brown", ""],
    ["substitution", "The quick red fox jumps over the lazy dog.", 1, "brown", "red"],
    ["addition", "The quick brown fox jumps high over the lazy dog.", 1, "", "high"],
    ["spelling", "The quick brwn fox jumps over the lazy dog.", 1, "brown", "brwn"],
    ["repetition", "The quick brown brown fox jumps over the lazy dog.", 1, "", "brown"],
    ["incomplete", "The quick bro fox jumps over the lazy dog.", 1, "brown", "bro"],
    ["spacing", "The quickbrown fox jumps over the lazy dog.", 0.5, "quick brown", "quickbrown"],
    ["spacing", "The qui ck brown fox jumps over the lazy dog.", 0.5, "quick", "qui ck"],
    ["capitalisation", "The Quick brown fox jumps over the lazy dog.", 0.5, "quick", "Quick"],
    ["punctuation", "The quick brown fox jumps over the lazy dog", 0.5, "dog.", "dog"],
    ["punctuation", "The quick brown fox jumps over the lazy dog!", 0.5, "dog.", "dog!"],
    ["punctuation", "The quick , brown fox jumps over the lazy dog.", 0.5, "", ","],
    ["transposition", "The brown quick fox jumps over the lazy dog.", 0.5, "quick brown", "brown quick"],
  ])("%s: %s", (kind, typed, weight, passage_text, typed_text) => {
    const evaluation = evaluate_by_rules(SSC, passage, typed, english);
    expect(kinds_of(evaluation)).toEqual([{ kind, weight, passage_text, typed_text }]);
    expect(evaluation.mistakes).toBe(weight);
  });

  it.each([
    ["a paragraph begun with spaces instead of the Tab key", "First line.\n    Second line.", "\n\t", "\n    "],
    ["a line break left out", "First line. Second line.", "\n\t", " "],
    ["a line break put in", "First\n\tline.\n\tSecond line.", " ", "\n\t"],
  ])("paragraph: %s", (_name, typed, passage_text, typed_text) => {
    const evaluation = evaluate_by_rules(SSC, "First line.\n\tSecond line.", typed, english);
    expect(kinds_of(evaluation)).toEqual([{ kind: "paragraph", weight: 0.5, passage_text, typed_text }]);
  });
});

describe("evaluate_by_rules: each mistake kind alone, legacy Hindi", () => {
  // "jke us jko.k dks ekjkA" is राम ने रावण को मारा। in the Kruti Dev / Devlys encoding; A is the danda.
  const passage = "jke us jko.k dks ekjkA";
  it.each([
    ["omission", "jke jko.k dks ekjkA", 1, "us", ""],
    ["substitution", "jke us lhrk dks ekjkA", 1, "jko.k", "lhrk"],
    ["addition", "jke us jko.k dks rhj ekjkA", 1, "", "rhj"],
    ["spelling", "jke us jkok dks ekjkA", 1, "jko.k", "jkok"],
    // A shifted key is another letter here (S is ै, s is े), so a case difference is a misspelling.
    ["spelling", "jke us jko.k dkS ekjkA", 1, "dks", "dkS"],
    ["repetition", "jke us us jko.k dks ekjkA", 1, "", "us"],
    // "." is the letter ण in this encoding, not a full stop.
    ["incomplete", "jke us jko dks ekjkA", 1, "jko.k", "jko"],
    ["spacing", "jke usjko.k dks ekjkA", 0.5, "us jko.k", "usjko.k"],
    ["punctuation", "jke us jko.k dks ekjk", 0.5, "ekjkA", "ekjk"],
    ["punctuation", "jke us jko.k dks ekjk]", 0.5, "ekjkA", "ekjk]"],
    ["transposition", "jke jko.k us dks ekjkA", 0.5, "us jko.k", "jko.k us"],
    ["paragraph", "jke us jko.k\ndks ekjkA", 0.5, " ", "\n"],
  ])("%s: %s", (kind, typed, weight, passage_text, typed_text) => {
    const evaluation = evaluate_by_rules(SSC, passage, typed, hindi);
    expect(kinds_of(evaluation)).toEqual([{ kind, weight, passage_text, typed_text }]);
  });
});

describe("evaluate_by_rules: mixed mistakes and realignment", () => {
  // The passage view's word aligner jumps to a later equal word and marks the words between as skipped; the exam's
  // reading must not: the typed words after the slip agree with the passage from the slip's own place.
  it.each([
    ["English", "he went in the house and sat on the chair", "he went on the house and sat on the chair", "in", "on"],
    ["English", "we saw a dog and the dog saw us", "we saw the dog and the dog saw us", "a", "the"],
    ["Hindi", "राम ने रावण को मारा और राम घर गया", "राम ने राम को मारा और राम घर गया", "रावण", "राम"],
    ["Hindi", "वह घर में गया और फिर घर से आया", "वह घर से गया और फिर घर से आया", "में", "से"],
  ] as const)(
    "%s: a word typed as a later word of the passage is one substitution: %s",
    (language, passage, typed, was, is) => {
      const evaluation = evaluate_by_rules(SSC, passage, typed, language === "English" ? english : hindi);
      expect(kinds_of(evaluation)).toEqual([{ kind: "substitution", weight: 1, passage_text: was, typed_text: is }]);
    },
  );

  it("finds each mistake of a busy line in order, with its place in the typed text", () => {
    const passage = "Every candidate must type the passage given below within ten minutes.";
    const typed = "every candidate must must tpye passage given within ten minuts";
    const evaluation = evaluate_by_rules(SSC, passage, typed, english);
    expect(evaluation.mistake_list.map(({ kind, typed_offset }) => [kind, typed_offset])).toEqual([
      ["capitalisation", 0],
      ["repetition", 21],
      ["spelling", 26],
      ["omission", 30],
      ["omission", 44],
      ["spelling", 56],
      ["punctuation", 56],
    ]);
    // Full: repetition, two misspellings, two omissions = 5; half: capitalisation, punctuation = 2.
    expect([evaluation.full_mistakes, evaluation.half_mistakes, evaluation.mistakes]).toEqual([5, 2, 6]);
  });

  const SENTENCES = [
    "Candidates must bring the admit card and one photo identity card to the centre.",
    "The gate closes thirty minutes before the test begins and no one enters after that.",
    "Mobile phones, calculators and watches are not allowed inside the examination hall.",
    "Each candidate types the passage shown on the screen for ten minutes exactly.",
    "Corrections may be made with the backspace key while the time lasts.",
    "The result is published on the notice board of the institute within a week.",
    "Rough work may be done only on the sheet handed out by the invigilator.",
    "Any candidate found copying from another screen is sent out at once.",
    "Spare keyboards are kept at the desk of the centre superintendent.",
    "Candidates leave the hall only after the invigilator has collected every sheet.",
  ];

  it("one left-out line break is one mistake where the character score counts a hundred", () => {
    const passage = SENTENCES.join("\n");
    expect(passage.length).toBeGreaterThan(700);
    // Left out entirely, the break joins two words; typed as a space, it is a paragraph not begun.
    const joined = SENTENCES.slice(0, 2).join("\n") + SENTENCES.slice(2).join("\n");
    expect(compute_typing_result(passage, joined, 600).incorrect_characters).toBeGreaterThan(100);
    expect(kinds_of(evaluate_by_rules(SSC, passage, joined, english))).toEqual([
      { kind: "spacing", weight: 0.5, passage_text: "that. Mobile", typed_text: "that.Mobile" },
    ]);
    const spaced = SENTENCES.slice(0, 2).join("\n") + " " + SENTENCES.slice(2).join("\n");
    expect(kinds_of(evaluate_by_rules(SSC, passage, spaced, english))).toEqual([
      { kind: "paragraph", weight: 0.5, passage_text: "\n", typed_text: " " },
    ]);
  });

  it("finds the way back after a whole line left out, and after a line typed twice", () => {
    const passage = SENTENCES.join(" ");
    const skipped = evaluate_by_rules(SSC, passage, [SENTENCES[0], ...SENTENCES.slice(2)].join(" "), english);
    expect(skipped.mistake_list.map((m) => [m.kind, m.passage_text])).toEqual(
      SENTENCES[1].split(" ").map((word) => ["omission", word]),
    );
    const doubled = evaluate_by_rules(SSC, passage, [SENTENCES[0], ...SENTENCES].join(" "), english);
    expect(doubled.mistake_list.map((m) => [m.kind, m.typed_text])).toEqual(
      SENTENCES[0].split(" ").map((word) => ["addition", word]),
    );
  });

  it("words left untyped at the end are omissions only where the rule set says so", () => {
    const passage = "one two three four five";
    const ssc = evaluate_by_rules(SSC, passage, "one two thr", english);
    expect(ssc.mistake_list.map((m) => [m.kind, m.passage_text])).toEqual([
      ["incomplete", "three"],
      ["omission", "four"],
      ["omission", "five"],
    ]);
    const rrb = evaluate_by_rules(find_evaluation_rules("rrb-2024"), passage, "one two thr", english);
    expect(rrb.mistake_list.map((m) => m.kind)).toEqual(["incomplete"]);
  });
});

describe("evaluate_by_rules: bad input never throws", () => {
  const random_words = (count: number, seed: number) => {
    let state = seed;
    const next = () => (state = (state * 1103515245 + 12345) % 2147483648);
    return Array.from({ length: count }, () => "abcdefgh".slice(0, 1 + (next() % 8)) + (next() % 97)).join(" ");
  };
  const long_passage = random_words(9000, 1).slice(0, 50000);
  it.each([
    ["empty typed text", "The cat sat.", ""],
    ["typed text much longer than the passage", "The cat sat.", "The cat sat. ".repeat(400)],
    ["a passage of one word", "Word", "Word and more words"],
    ["only spaces", "   ", "     "],
    ["only line breaks", "\n\n\n", "\n\n"],
    ["an empty passage", "", "typed anyway"],
    ["50,000 characters each side", long_passage, random_words(9000, 2).slice(0, 50000)],
    ["50,000 characters without a space each side", "x".repeat(50000), "y".repeat(50000)],
  ])("%s", (_name, passage, typed) => {
    for (const rules of BUILTIN_EVALUATION_RULES) {
      for (const context of [english, hindi, { language: "English", allotted_seconds: 0, used_seconds: 0 }]) {
        const evaluation = evaluate_by_rules(rules, passage, typed, context);
        for (const key of [
          "error_percent",
          "speed_wpm",
          "kdph",
          "mistakes",
          "final_mistakes",
          "words_typed",
        ] as const) {
          expect(Number.isFinite(evaluation[key])).toBe(true);
          expect(evaluation[key]).toBeGreaterThanOrEqual(0);
        }
        expect(evaluation.rules_id).toBe(rules.id);
      }
    }
  });
});
