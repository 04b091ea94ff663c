import type { jsPDF } from "jspdf";
import { LEGACY_HINDI_OWN_FONT } from "@/content/languages";
import { save_bytes_with_dialog } from "@/platform/save_file";
import { draw_answer_sheet, type AnswerSheetData } from "./layout_answer_sheet";
import { CanvasPageWriter } from "./page_writer";
import { PdfPageImages } from "./pdf_page_images";
import { safe_file_stem } from "./safe_file_stem";

// The faces the layout measures with, each asked for with text it must draw; "Hkkjr" is legacy-encoded Hindi.
const FONT_REQUESTS: readonly (readonly [font: string, sample: string])[] = [
  ["400 16px 'Noto Sans Devanagari'", "अनुकम्पा Aa"],
  ["600 16px 'Noto Sans Devanagari'", "अनुकम्पा Aa"],
  ["700 16px 'Noto Sans Devanagari'", "अनुकम्पा Aa"],
  ["400 22px 'Devlys 010'", "Hkkjr"],
  [`400 22px '${LEGACY_HINDI_OWN_FONT}'`, "Hkkjr"],
];

const PAGE_NUMBER_FONT_SIZE_PT = 8;
const PAGE_NUMBER_COLOR = [148, 163, 184] as const;
const PAGE_NUMBER_FROM_BOTTOM_MM = 6;

/** Waits for the faces, whether or not they load: a missing one leaves the font lists to pick another. */
export async function load_answer_sheet_fonts(): Promise<void> {
  await Promise.allSettled(FONT_REQUESTS.map(([font, sample]) => document.fonts.load(font, sample)));
  await document.fonts.ready;
}

// The PDF writer is a large module that most sessions never use: it is loaded on the first PDF, or beforehand by a
// screen that offers one.
const load_pdf_writer = () => import("jspdf");

// A one-page sheet made once and thrown away, so the layout, the page encoder and the writer have run before the
// first real PDF: a program's first sheet otherwise pays their warm-up on top of its own work.
const PRACTICE_SHEET: AnswerSheetData = {
  organizationName: "Kesto Typing Tool",
  testName: "Typing Test",
  testDate: "2026-01-01",
  completedOn: "2026-01-01T00:00:00.000Z",
  rollNumber: "000",
  candidateName: "Candidate",
  candidateNameHindi: "अभ्यर्थी",
  batchName: "Batch",
  batchStart: "09:00",
  batchEnd: "10:00",
  language: "English",
  typedText: "The quick brown fox jumps over the lazy dog.\n".repeat(12),
  invigilators: [{ invigilator_name: "Invigilator", post_name: "Post" }],
};

let prepared: Promise<void> | null = null;

/**
 * Readies what a first PDF would otherwise wait for (the writer's code, the faces the layout measures with, and one
 * practice sheet through the whole road), once per run while it succeeds, for a screen that offers a PDF to call at
 * an idle moment.
 * Failures are left to the real PDF, which loads everything again itself.
 */
export function prepare_answer_sheet_pdf(): Promise<void> {
  prepared ??= Promise.allSettled([load_pdf_writer(), load_answer_sheet_fonts()]).then(async () => {
    try {
      (await render_answer_sheet_pdf(PRACTICE_SHEET)).output("arraybuffer");
    } catch {
      // The real PDF reports its own failure; a later screen tries the practice sheet again.
      prepared = null;
    }
  });
  return prepared;
}

/** The page as PNG, in a binary string. Synchronous, so the canvas can be drawn over right after. */
export function encode_page_png(page: HTMLCanvasElement): string {
  const url = page.toDataURL("image/png");
  const comma = url.indexOf(",");
  if (!url.startsWith("data:image/png") || comma < 0) {
    throw new Error("Could not encode the answer sheet page as an image");
  }
  return atob(url.slice(comma + 1));
}

/** One A4 page per page image of the answer sheet, each numbered "n / total" at its foot. */
export function render_answer_sheet_pdf(data: AnswerSheetData): Promise<jsPDF> {
  return render_page_images_pdf(
    (writer) => draw_answer_sheet(writer, data),
    (page, pages) => `${page} / ${pages}`,
  );
}

/** A PDF of one A4 page per page image that `draw` writes, each labelled at its foot. */
export async function render_page_images_pdf(
  draw: (writer: CanvasPageWriter) => void,
  foot_label: (page: number, pages: number) => string,
): Promise<jsPDF> {
  const [{ jsPDF }] = await Promise.all([load_pdf_writer(), load_answer_sheet_fonts()]);
  const doc = new jsPDF({ orientation: "portrait", unit: "mm", format: "a4" });
  const width = doc.internal.pageSize.getWidth();
  const height = doc.internal.pageSize.getHeight();
  const images = new PdfPageImages(doc);
  let pages = 0;
  // Each page goes into the document as soon as it is drawn, and its canvas is reused for the next.
  const writer = new CanvasPageWriter((page) => {
    if (pages > 0) doc.addPage();
    images.place(encode_page_png(page), 0, 0, width, height);
    pages += 1;
  });
  draw(writer);
  writer.finish();
  doc.setFont("helvetica", "normal");
  doc.setFontSize(PAGE_NUMBER_FONT_SIZE_PT);
  doc.setTextColor(...PAGE_NUMBER_COLOR);
  for (let page = 1; page <= pages; page++) {
    doc.setPage(page);
    doc.text(foot_label(page, pages), width / 2, height - PAGE_NUMBER_FROM_BOTTOM_MM, { align: "center" });
  }
  return doc;
}

/** The roll number (or "000") and the English name, as in 007_Test_Candidate_One.pdf. */
export function answer_sheet_file_name(data: Pick<AnswerSheetData, "rollNumber" | "candidateName">): string {
  return `${data.rollNumber || "000"}_${safe_file_stem(data.candidateName, "candidate")}.pdf`;
}

/** Makes the whole PDF first, then asks where to save it; the chosen path, or null when the dialog was cancelled. */
export async function save_answer_sheet_pdf(data: AnswerSheetData): Promise<string | null> {
  const doc = await render_answer_sheet_pdf(data);
  const bytes = doc.output("arraybuffer");
  return save_bytes_with_dialog(bytes, {
    defaultName: answer_sheet_file_name(data),
    filter: { name: "PDF", extensions: ["pdf"] },
  });
}
