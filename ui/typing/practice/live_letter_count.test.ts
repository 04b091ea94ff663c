import { describe, expect, it } from "vitest";
import { count_typed_letters } from "@/typing/scorer";
import { create_live_letter_count } from "./live_letter_count";

const ENGLISH = "the cat sat on the mat";
const HINDI = "क्षत्रिय राष्ट्र की स्त्री ने कहा";

/** Every prefix of `text` in turn, as keys type it. */
const typed_on = (text: string) => Array.from({ length: text.length + 1 }, (_, i) => text.slice(0, i));

describe("the live letter count", () => {
  it.each([
    ["English, typed key by key", ENGLISH, typed_on("the cst sat on the mat and more")],
    [
      "English, backspaces and a word put right",
      ENGLISH,
      ["the", "the c", "the cz", "the c", "the ca", "th", "the cat s", "the"],
    ],
    [
      "English, an edit in the middle and a paste over it",
      ENGLISH,
      ["the cat sat", "the bat sat", "tXe bat sat", "", "the cat sat on"],
    ],
    ["Hindi, typed key by key (signs and conjuncts join the letter before)", HINDI, typed_on(HINDI + " और")],
    [
      "Hindi, a virama then a consonant, backspaces inside a letter",
      HINDI,
      ["क्", "क्ष", "क्षत", "क्षत्", "क्षत्र", "क्षत्", "क्षत", "क्ष", "क", "", "क्षत्रि", "क्षत्रिय रा"],
    ],
    ["Hindi, an edit inside an earlier letter", HINDI, ["क्षत्रिय", "कत्रिय", "क्षत्रिय रा", "क्षत्रीय रा"]],
    [
      "Devanagari typed against an English passage, and taken out again",
      ENGLISH,
      ["the", "the क", "the कि", "the", "the cat"],
    ],
    ["English typed against a Hindi passage", HINDI, ["abc", "abc क्ष", "abc"]],
  ])("%s: each text's count is the whole texts' count", (_name, passage, texts) => {
    const live = create_live_letter_count(passage);
    for (const typed of texts) expect(live.count(typed), typed).toEqual(count_typed_letters(passage, typed));
  });
});
