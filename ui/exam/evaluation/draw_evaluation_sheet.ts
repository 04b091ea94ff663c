import { PRODUCT_TITLE } from "@/platform/product";
import { find_evaluation_rules } from "@/typing/evaluation/builtin_evaluation_rules";
import type { RuleMistake } from "@/typing/evaluation/evaluation_rules";
import { MISTAKE_KIND_LABELS, weight_text } from "@/typing/evaluation/mistake_kind_labels";
import { is_hindi } from "@/content/languages";
import { hindi_font_for } from "@/typing/unicode_hindi";
import {
  ANSWER_SHEET_COLORS,
  ANSWER_SHEET_FONT_STACK,
  ANSWER_SHEET_MONOSPACE_STACK,
  canvas_font,
  CONTENT_BOTTOM_PX,
  CONTENT_WIDTH_PX,
  PAGE_MARGIN_PX,
  to_px,
} from "@/exam/answer_sheet/page_geometry";
import type { CanvasPageWriter } from "@/exam/answer_sheet/page_writer";
import { formula_lines } from "./evaluation_formula";
import { layout_marked_text } from "./marked_text";
import type { StoredEvaluation } from "./result_evaluations";

/** The candidate and attempt an evaluation sheet is about. */
export interface EvaluationSheetSubject {
  roll_number: string;
  name_english: string;
  test_name: string | null;
  test_date: string | null;
  batch_name: string | null;
  language: string;
  completed_on: string;
}

export interface EvaluationSheetData {
  subject: EvaluationSheetSubject;
  organizationName: string;
  evaluation: StoredEvaluation;
  evaluatedOn: string;
  typedText: string;
  invigilators: readonly { invigilator_name: string; post_name: string }[];
}

const MARK_COLOR = "#b91c1c";
const MARK_BACKGROUND = "#fee2e2";
const LOCALE = "en-IN";
/** A run of this many words left out together is one line of the list. */
const OMISSION_RUN = 3;

function local(date_text: string | null, with_time: boolean): string {
  if (!date_text) return "";
  const date = new Date(date_text);
  if (Number.isNaN(date.getTime())) return date_text;
  return with_time ? date.toLocaleString(LOCALE) : date.toLocaleDateString(LOCALE);
}

function result_text(evaluation: StoredEvaluation): string {
  if (!evaluation.evaluated) return "Not evaluated";
  if (evaluation.qualified === true) return "Qualified";
  if (evaluation.qualified === false) return "Not qualified";
  return evaluation.needs_review ? "Needs review" : "No limits";
}

const visible = (text: string) => text.replaceAll("\n", "¶ ").replaceAll("\t", "⇥ ");

/** List rows: each mistake numbered as in the marked text, long runs of left-out words folded into one row. */
function list_rows(mistakes: readonly RuleMistake[]): { numbers: string; mistake: RuleMistake; count: number }[] {
  const rows: { numbers: string; mistake: RuleMistake; count: number }[] = [];
  for (let i = 0; i < mistakes.length;) {
    let j = i + 1;
    const omission = mistakes[i].kind === "omission";
    while (
      omission &&
      j < mistakes.length &&
      mistakes[j].kind === "omission" &&
      mistakes[j].typed_offset === mistakes[i].typed_offset
    )
      j++;
    if (j - i >= OMISSION_RUN) {
      const words = mistakes.slice(i, j).map((m) => m.passage_text);
      const shown = words.length > 8 ? `${words.slice(0, 8).join(" ")} …` : words.join(" ");
      rows.push({ numbers: `${i + 1}–${j}`, mistake: { ...mistakes[i], passage_text: shown }, count: j - i });
      i = j;
    } else {
      rows.push({ numbers: String(i + 1), mistake: mistakes[i], count: 1 });
      i += 1;
    }
  }
  return rows;
}

/** Cuts a text to the width, ending with "…" when cut. */
function fit(ctx: CanvasRenderingContext2D, text: string, width: number): string {
  if (ctx.measureText(text).width <= width) return text;
  let end = text.length;
  while (end > 0 && ctx.measureText(`${text.slice(0, end)}…`).width > width) end = Math.floor(end * 0.9);
  return `${text.slice(0, end)}…`;
}

/** Draws one evaluation sheet: the figures, the formulas, the typed text with each mistake marked, the list, signatures. */
export function draw_evaluation_sheet(writer: CanvasPageWriter, data: EvaluationSheetData): void {
  const { subject, evaluation } = data;
  const rules = find_evaluation_rules(evaluation.rules_id);
  const hindi = is_hindi(evaluation.language);
  const typed_family = hindi ? hindi_font_for(evaluation.passage_text + data.typedText) : ANSWER_SHEET_MONOSPACE_STACK;
  const typed_size = hindi ? 20 : 13;

  if (data.organizationName)
    writer.text(data.organizationName, { size: 14, color: "soft", align: "center", gapAfter: 2 });
  writer.text(subject.test_name || "Typing Test", { size: 22, weight: 700, align: "center", lineHeight: 1.4 });
  writer.text("Evaluation Sheet", { size: 13, color: "muted", align: "center" });
  writer.rule(6, 16);

  writer.table([
    ["Date", local(subject.test_date, false)],
    ["Roll No.", subject.roll_number],
    ["Name", subject.name_english],
    ["Medium", hindi ? "Hindi" : "English"],
    ["Batch", subject.batch_name ?? "—"],
    ["Rules", `${evaluation.rules_id} (version ${evaluation.rules_version})`],
  ]);
  writer.table([
    ["Passage words", String(evaluation.words_in_passage)],
    ["Words typed", String(evaluation.words_typed)],
    ["Key depressions", String(evaluation.key_depressions)],
    ["Full", String(evaluation.full_mistakes)],
    ["Half", String(evaluation.half_mistakes)],
    ["Mistakes", String(evaluation.final_mistakes)],
    ["Error %", evaluation.error_percent.toFixed(2)],
    ["Speed (wpm)", evaluation.speed_wpm.toFixed(2)],
    ["Result", result_text(evaluation)],
  ]);

  writer.text(`Formula used — ${rules.title}`, { size: 12, weight: 700, gapAfter: 2 });
  for (const line of formula_lines(rules, evaluation)) writer.text(line, { size: 10, color: "soft" });
  writer.text(rules.source, { size: 9, color: "muted", gapAfter: 8 });

  writer.text("Typed text, mistakes marked", { size: 13, weight: 700, gapAfter: 4 });
  const typed_font = canvas_font(typed_size, typed_family);
  const label_font = canvas_font(7, ANSWER_SHEET_FONT_STACK, 700);
  const line_height = to_px(typed_size * 1.9);
  const measure_typed = (piece: string) => {
    writer.ctx.font = typed_font;
    return writer.ctx.measureText(piece).width;
  };
  const measure_label = (numbers: readonly number[]) => {
    writer.ctx.font = label_font;
    return writer.ctx.measureText(`${numbers.join(",")} `).width + 4;
  };
  const lines = layout_marked_text(
    data.typedText,
    evaluation.mistake_list,
    CONTENT_WIDTH_PX,
    measure_typed,
    measure_label,
  );
  if (lines.length === 0) writer.text("(nothing typed)", { size: 11, color: "muted" });
  for (const line of lines) {
    writer.ensure(line_height);
    const c = writer.ctx;
    const top = writer.y + to_px(typed_size * 0.5);
    for (const piece of line) {
      let x = PAGE_MARGIN_PX + piece.x;
      if (piece.before.length > 0) {
        c.font = label_font;
        c.fillStyle = MARK_COLOR;
        const label = `‸${piece.before.join(",")}`;
        c.fillText(label, x, top - to_px(7));
        x += measure_label(piece.before);
      }
      c.font = typed_font;
      const width = c.measureText(piece.text).width;
      if (piece.marked) {
        c.fillStyle = MARK_BACKGROUND;
        c.fillRect(x - 2, top - 2, width + 4, to_px(typed_size * 1.35));
        c.fillStyle = MARK_COLOR;
        c.fillRect(x, top + to_px(typed_size * 1.3), width, 2);
      }
      c.fillStyle = ANSWER_SHEET_COLORS.text;
      c.fillText(piece.text, x, top);
      if (piece.after.length > 0) {
        c.font = label_font;
        c.fillStyle = MARK_COLOR;
        c.fillText(piece.after.join(","), x + width + 3, top - to_px(7));
      }
    }
    writer.y += line_height;
  }
  writer.y += to_px(10);

  draw_mistake_list(writer, evaluation.mistake_list, typed_family, typed_size);

  writer.ensure(to_px(150));
  writer.rule(8, 10);
  writer.signatures(
    [
      { caption: "Examiner's signature" },
      { caption: "Examiner's name" },
      ...(data.invigilators.length > 0
        ? data.invigilators.map((invigilator) => ({
            title: invigilator.invigilator_name,
            subtitle: invigilator.post_name,
            caption: "Invigilator's signature",
          }))
        : [{ caption: "Invigilator's signature" }]),
    ],
    3,
  );
  writer.y += 12;
  writer.text(
    `Submitted ${local(subject.completed_on, true)} · evaluated ${local(data.evaluatedOn, true)} · printed ${new Date().toLocaleString(LOCALE)} · ${PRODUCT_TITLE}`,
    { size: 9, color: "faint", align: "center" },
  );
}

function draw_mistake_list(writer: CanvasPageWriter, mistakes: readonly RuleMistake[], family: string, size: number) {
  writer.text(`Mistakes (${mistakes.length})`, { size: 13, weight: 700, gapAfter: 4 });
  if (mistakes.length === 0) {
    writer.text("No mistakes.", { size: 11, color: "muted" });
    return;
  }
  const columns = [0, 110, 420, 560, 980].map((x) => PAGE_MARGIN_PX + x);
  const widths = [100, 300, 130, 400, CONTENT_WIDTH_PX - 980];
  const row_height = to_px(Math.max(11, size) * 1.7);
  const head = ["No.", "Kind", "Weight", "Passage", "Typed"];
  const draw_head = () => {
    writer.ensure(row_height * 2);
    writer.ctx.font = canvas_font(10, ANSWER_SHEET_FONT_STACK, 700);
    writer.ctx.fillStyle = ANSWER_SHEET_COLORS.muted;
    head.forEach((label, index) => writer.ctx.fillText(label, columns[index], writer.y));
    writer.y += to_px(18);
  };
  draw_head();
  for (const { numbers, mistake, count } of list_rows(mistakes)) {
    if (writer.y + row_height > CONTENT_BOTTOM_PX) {
      writer.newPage();
      draw_head();
    }
    const c = writer.ctx;
    c.font = canvas_font(10, ANSWER_SHEET_FONT_STACK);
    c.fillStyle = ANSWER_SHEET_COLORS.text;
    c.fillText(numbers, columns[0], writer.y);
    c.fillText(
      count > 1 ? `${MISTAKE_KIND_LABELS[mistake.kind]} × ${count}` : MISTAKE_KIND_LABELS[mistake.kind],
      columns[1],
      writer.y,
    );
    const weight = weight_text(mistake.weight);
    c.fillText(count > 1 ? `${weight} each` : weight, columns[2], writer.y);
    c.font = canvas_font(size * 0.85, family);
    c.fillText(fit(c, visible(mistake.passage_text), widths[3] - 10), columns[3], writer.y);
    c.fillText(fit(c, visible(mistake.typed_text), widths[4]), columns[4], writer.y);
    writer.y += row_height;
  }
  writer.y += to_px(6);
}
