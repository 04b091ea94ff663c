import { describe, expect, it } from "vitest";
import { create_incremental_aligner, words_changed, type LiveWordAlignment } from "./incremental_aligner";
import { align_typed_words, passage_words, tokenize_passage, type WordAlignment } from "./word_aligner";

/** Small seeded generator, so a failure replays the same edits. */
function random_from(seed: number) {
  let state = seed >>> 0;
  const next = () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  const int = (n: number) => Math.floor(next() * n);
  const pick = <T>(items: readonly T[]): T => items[int(items.length)];
  return { next, int, pick };
}

type Random = ReturnType<typeof random_from>;

// Few distinct words, so typed words often match a word further on and the look-ahead is exercised.
const VOCABULARIES = {
  english: ["the", "cat", "sat", "on", "mat", "and", "dog", "ran", "a", "The", "cat,", "mat."],
  // Legacy-font Hindi is typed as ASCII with punctuation inside words.
  legacy: ["dk;Z", "gS", "esa", "vkSj", "fd", ";g", "Hkkjr", "ljdkj", "ds", "dh", "vk;ksx", "fu;e"],
};
const SEPARATORS = [" ", " ", " ", "  ", "\n", "\r\n", "\t", "\u00a0"];

function text_of(random: Random, vocabulary: readonly string[], count: number): string {
  let text = "";
  for (let i = 0; i < count; i++) text += random.pick(vocabulary) + random.pick(SEPARATORS);
  return text;
}

/** The next typed text: the kinds of edit a typing box sees. */
function edit(random: Random, vocabulary: readonly string[], passage: string, typed: string): string {
  const at = random.int(typed.length + 1);
  switch (random.int(7)) {
    case 0:
    case 1: // the next character of the passage, as a typist would
      return typed + (passage[typed.length] ?? "x");
    case 2: // a wrong character or a space
      return typed + random.pick(["q", " ", "\n", "a"]);
    case 3: // backspace, sometimes over several characters
      return typed.slice(0, Math.max(0, typed.length - 1 - (random.next() < 0.2 ? random.int(12) : 0)));
    case 4: // a paste at the end
      return typed + text_of(random, vocabulary, 1 + random.int(25));
    case 5: // a selection in the middle replaced
      return typed.slice(0, at) + text_of(random, vocabulary, random.int(3)) + typed.slice(at + random.int(30));
    default: // cleared, or replaced by different text
      return random.next() < 0.5 ? "" : text_of(random, vocabulary, random.int(40));
  }
}

describe("create_incremental_aligner", () => {
  it.each(
    Object.entries(VOCABULARIES).flatMap(([name, vocabulary]) =>
      [1, 2, 3, 4].map((seed) => ({ name, vocabulary, seed })),
    ),
  )("gives what a full alignment gives after every edit: $name passage, seed $seed", ({ vocabulary, seed }) => {
    const random = random_from(seed);
    const passage = random.pick(["", "  \n"]) + text_of(random, vocabulary, 60 + random.int(200));
    const words = passage_words(tokenize_passage(passage));
    const aligner = create_incremental_aligner(words);
    let typed = "";
    // Results kept as drawn chunks keep them: the result and a copy of its words as they stood then.
    const drawn: { result: LiveWordAlignment; copy: WordAlignment }[] = [];
    for (let step = 0; step < 600; step++) {
      const before = typed;
      typed = edit(random, vocabulary, passage, typed);
      const result = aligner.align(typed);
      const { statuses, aligned, currentWordIndex, currentLiveWord } = result;
      expect(
        { statuses, aligned, currentWordIndex, currentLiveWord },
        `step ${step}, typed ${JSON.stringify(typed)}`,
      ).toEqual(align_typed_words(words, typed));
      // A chunk skips its redraw when no word of it is marked as changed since the result it was drawn from:
      // every word that differs from an earlier result must be marked, one step back or many.
      for (const old of [drawn.at(-1), drawn.at(-7), drawn.at(0)]) {
        if (!old) continue;
        for (let index = 0; index < words.length; index++) {
          const differs = old.copy.statuses[index] !== statuses[index] || old.copy.aligned[index] !== aligned[index];
          if (differs) expect(words_changed(old.result, result, index, index + 1), `word ${index}`).toBe(true);
        }
      }
      // A letter typed at the end of the text changes no completed word, so no chunk is redrawn for its words.
      const letter_added = typed.length === before.length + 1 && typed.startsWith(before) && !/\s$/.test(typed);
      if (letter_added && drawn.length > 0) {
        expect(words_changed(drawn.at(-1)!.result, result, 0, words.length)).toBe(false);
      }
      drawn.push({ result, copy: structuredClone({ statuses, aligned, currentWordIndex, currentLiveWord }) });
    }
  });
});
