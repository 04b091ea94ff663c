// The practice bench's keystroke measurement, and the long stand-in passage to serve as the question paper.
import "../practice/measure";
import { make_passage } from "../passage-view/passage";

declare global {
  interface Window {
    __bench_paper: (length: number) => string;
  }
}

window.__bench_paper = make_passage;
