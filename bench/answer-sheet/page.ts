// Runs in the program's web view: times making an answer sheet's PDF against encoding its page images as PNG alone.
import {
  encode_page_png,
  load_answer_sheet_fonts,
  render_answer_sheet_pdf,
} from "@/exam/answer_sheet/answer_sheet_pdf";
import { layout_answer_sheet, type AnswerSheetData } from "@/exam/answer_sheet/layout_answer_sheet";

const WORDS = (
  "the quick brown fox jumps over a lazy dog while typists keep a steady pace through the " +
  "passage of the examination hall and every word counts toward the final score"
).split(" ");

/** English prose of exactly the given length, with a paragraph break every few hundred characters. */
function typed_text(length: number): string {
  let text = "";
  for (let i = 0; text.length < length; i++) text += WORDS[(i * 7) % WORDS.length] + (i % 60 === 59 ? ".\n" : " ");
  return text.slice(0, length);
}

function sheet(length: number): AnswerSheetData {
  return {
    organizationName: "District Court, Jaipur",
    testName: "Clerk Typing Test",
    testDate: "2026-03-14",
    completedOn: "2026-03-14T09:31:00.000Z",
    rollNumber: "007",
    candidateName: "Asha Verma",
    language: "English",
    typedText: typed_text(length),
    invigilators: [{ invigilator_name: "Ravi Sharma", post_name: "Section Officer" }],
  };
}

async function blob_png_bytes(page: HTMLCanvasElement): Promise<number> {
  const blob = await new Promise<Blob | null>((resolve) => page.toBlob(resolve, "image/png"));
  return (await blob!.arrayBuffer()).byteLength;
}

interface Round {
  pdf_ms: number;
  floor_ms: number;
  /** The same pages through the asynchronous encoder, for reference. */
  blob_floor_ms: number;
  layout_ms: number;
  pages: number;
  pdf_bytes: number;
  png_bytes: number;
}

/**
 * One round: the whole PDF as the screens make it, then the same pages laid out again (untimed) and only PNG-encoded,
 * with the encoder the PDF uses and, for reference, with the asynchronous one.
 */
async function round(length: number): Promise<Round> {
  const data = sheet(length);
  let start = performance.now();
  const doc = await render_answer_sheet_pdf(data);
  const pdf = doc.output("arraybuffer");
  const pdf_ms = performance.now() - start;

  start = performance.now();
  const pages = layout_answer_sheet(data);
  const layout_ms = performance.now() - start;
  start = performance.now();
  let png_total = 0;
  for (const page of pages) png_total += encode_page_png(page).length;
  const floor_ms = performance.now() - start;
  start = performance.now();
  for (const page of pages) await blob_png_bytes(page);
  const blob_floor_ms = performance.now() - start;
  for (const page of pages) page.width = page.height = 0;
  return {
    pdf_ms,
    floor_ms,
    blob_floor_ms,
    layout_ms,
    pages: pages.length,
    pdf_bytes: pdf.byteLength,
    png_bytes: png_total,
  };
}

declare global {
  interface Window {
    __answer_sheet_bench?: { round: typeof round; warm: () => Promise<void>; typed_text: typeof typed_text };
  }
}

window.__answer_sheet_bench = { round, warm: load_answer_sheet_fonts, typed_text };
