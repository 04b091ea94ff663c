// A 3,000-word passage from the built-in English passages and a candidate's answer to it with the slips a typist
// makes (a misspelling, a dropped or doubled word, two words run together, a capital, a lost full stop) about every
// 25 words, made from a fixed seed so every run compares the same texts.
import { BUILTIN_ENGLISH_PASSAGES } from "@/content/builtin_english_passages";

export const PASSAGE_WORDS = 3000;

export function bench_passage(): string {
  const words: string[] = [];
  for (let round = 0; words.length < PASSAGE_WORDS; round++) {
    for (const passage of BUILTIN_ENGLISH_PASSAGES) words.push(...passage.content.split(/\s+/).filter(Boolean));
  }
  return words.slice(0, PASSAGE_WORDS).join(" ");
}

export function bench_answer(passage: string): string {
  let state = 7;
  const next = () => (state = (state * 1103515245 + 12345) % 2147483648);
  const out: string[] = [];
  const words = passage.split(" ");
  for (let i = 0; i < words.length; i++) {
    const word = words[i];
    if (next() % 25 !== 0) {
      out.push(word);
      continue;
    }
    switch (next() % 6) {
      case 0:
        out.push(word.length > 3 ? word.slice(0, 2) + word.slice(3) : word + "x");
        break;
      case 1:
        break;
      case 2:
        out.push(word, word);
        break;
      case 3:
        out.push(word + (words[++i] ?? ""));
        break;
      case 4:
        out.push(word.toUpperCase());
        break;
      default:
        out.push(word.replace(/[.,]$/, "") || word);
    }
  }
  return out.join(" ");
}
