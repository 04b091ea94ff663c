// The page script that both operation probes start their loops with: the exam's passage parts each operation body
// may use. Bodies see `view` (the passage's scrolling window), `text` (its text element), `bar` (the caret bar) and
// `words` (the word elements).
export const PASSAGE_SCOPE = `const view = document.querySelector(".passage-window");
  const text = view.firstElementChild;
  const bar = view.querySelector(".passage-caret");
  const words = [...text.querySelectorAll("[data-word-index]")];`;
