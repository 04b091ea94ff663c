// Runs in the program's web view: a long question paper of real English prose from the built-in passages.
import { BUILTIN_ENGLISH_PASSAGES } from "@/content/builtin_english_passages";

declare global {
  interface Window {
    __memory_exam_paper: (length: number) => string;
  }
}

window.__memory_exam_paper = (length) => {
  const prose = BUILTIN_ENGLISH_PASSAGES.map((passage) => passage.content).join(" ");
  let paper = prose;
  while (paper.length < length) paper += ` ${prose}`;
  return paper;
};
