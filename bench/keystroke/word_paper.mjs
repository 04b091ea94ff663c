// The keystroke bench's English paper (common words, commas and full stops, no line breaks), as a writer for the
// probes' shared start on a long paper (bench/memory-exam/exam_on_paper.mjs).
import { fileURLToPath } from "node:url";

export const WORD_PAPER = {
  script: fileURLToPath(new URL("./measure.ts", import.meta.url)),
  write: "__english_passage",
};
