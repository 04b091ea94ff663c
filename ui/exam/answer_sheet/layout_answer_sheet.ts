import { is_hindi } from "@/content/languages";
import { hindi_font_for } from "@/typing/unicode_hindi";
import { PRODUCT_TITLE } from "@/platform/product";
import { ANSWER_SHEET_LABELS } from "./answer_sheet_labels";
import { ANSWER_SHEET_FONT_STACK, ANSWER_SHEET_MONOSPACE_STACK } from "./page_geometry";
import { CanvasPageWriter } from "./page_writer";
import { without_ligatures } from "./without_ligatures";

export interface AnswerSheetInvigilator {
  invigilator_name: string;
  post_name: string;
}

/** What one answer sheet shows. */
export interface AnswerSheetData {
  organizationName?: string | null;
  testName?: string | null;
  /** Year-month-day, or empty. */
  testDate: string;
  /** The submit time as ISO-8601 UTC text. */
  completedOn?: string | null;
  /** Empty or missing gives "000" in the default file name. */
  rollNumber?: string | null;
  candidateName: string;
  candidateNameHindi?: string | null;
  batchName?: string | null;
  /** Hours:minutes. */
  batchStart?: string | null;
  batchEnd?: string | null;
  language: string;
  typedText: string;
  invigilators: readonly AnswerSheetInvigilator[];
  /** Compensatory minutes the candidate was given; none or 0 leaves the column out. */
  extraMinutes?: number | null;
}

const LOCALE = "en-IN";
const DEFAULT_TEST_NAME = "Typing Test";

// A stored text that is no date is shown as it is rather than as "Invalid Date".
function local_date(date_text: string): string {
  const date = new Date(date_text);
  return Number.isNaN(date.getTime()) ? date_text : date.toLocaleDateString(LOCALE);
}

function local_time(iso_text: string): string {
  const date = new Date(iso_text);
  return Number.isNaN(date.getTime())
    ? iso_text
    : date.toLocaleTimeString(LOCALE, { hour: "2-digit", minute: "2-digit" });
}

function batch_text({ batchName, batchStart, batchEnd }: AnswerSheetData): string {
  const times = batchStart ? `(${batchStart}–${batchEnd ?? ""})` : "";
  return [batchName ?? "", times].filter((part) => part !== "").join(" ") || "—";
}

/** Draws one answer sheet and returns its page canvases. */
export function layout_answer_sheet(data: AnswerSheetData): HTMLCanvasElement[] {
  const writer = new CanvasPageWriter();
  draw_answer_sheet(writer, data);
  return writer.pages;
}

/** Draws one answer sheet with the writer, from its first page on. */
export function draw_answer_sheet(writer: CanvasPageWriter, data: AnswerSheetData): void {
  const hindi = is_hindi(data.language);
  const labels = hindi ? ANSWER_SHEET_LABELS.hi : ANSWER_SHEET_LABELS.en;

  if (data.organizationName) {
    writer.text(data.organizationName, { size: 14, color: "soft", align: "center", gapAfter: 2 });
  }
  writer.text(data.testName || DEFAULT_TEST_NAME, { size: 22, weight: 700, align: "center", lineHeight: 1.4 });
  writer.text(labels.subtitle, { size: 13, color: "muted", align: "center" });
  writer.rule(6, 16);

  const name = hindi && data.candidateNameHindi ? data.candidateNameHindi : data.candidateName;
  writer.table([
    [labels.date, data.testDate ? local_date(data.testDate) : ""],
    [labels.time, data.completedOn ? local_time(data.completedOn) : ""],
    [labels.roll, data.rollNumber ?? ""],
    [labels.name, name],
    [labels.medium, hindi ? ANSWER_SHEET_LABELS.hi.hindi : ANSWER_SHEET_LABELS.en.english],
    [labels.batch, batch_text(data)],
    ...(data.extraMinutes ? [[labels.extraTime, `+${data.extraMinutes} ${labels.minutes}`] as [string, string]] : []),
  ]);

  writer.text(labels.typed, { size: 15, weight: 700, gapAfter: 4 });
  const typed = data.typedText !== "";
  // Legacy-encoded Hindi shows as Devanagari only in its own font; Unicode Hindi and the placeholder in Unicode fonts.
  const typed_font = hindi
    ? { size: 22, family: typed ? hindi_font_for(data.typedText) : ANSWER_SHEET_FONT_STACK }
    : { size: 15, family: ANSWER_SHEET_MONOSPACE_STACK };
  // Legacy Hindi text is left to its font, which may need its own substitutions.
  const typed_text = hindi ? data.typedText : without_ligatures(data.typedText);
  writer.box(typed ? typed_text : labels.none, { ...typed_font, minHeight: 180 });

  writer.ensure(160);
  writer.text(labels.declarationTitle, { size: 11, weight: 700 });
  writer.text(labels.declaration, { size: 10, color: "soft" });
  writer.signatures([
    { caption: labels.signature },
    { caption: labels.name, value: name },
    { caption: labels.roll, value: data.rollNumber ?? "" },
  ]);

  if (data.invigilators.length > 0) {
    writer.ensure(160);
    writer.rule(4, 6);
    writer.text(labels.invigilators, { size: 11, weight: 700 });
    writer.signatures(
      data.invigilators.map((invigilator) => ({
        title: invigilator.invigilator_name,
        subtitle: invigilator.post_name,
        caption: labels.invSignature,
      })),
      4,
    );
  }

  writer.y += 12;
  writer.text(`${labels.generated} ${new Date().toLocaleString(LOCALE)} · ${PRODUCT_TITLE}`, {
    size: 10,
    color: "faint",
    align: "center",
  });
}
