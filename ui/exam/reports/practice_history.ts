import { format_mm_ss } from "@/typing/time_format";
import type { PracticeResultRow } from "@/typing/practice/practice_data";
import { format_date_time } from "./date_format";
import { score_number } from "./results_summary";
import type { ExportRecord } from "./workbook_export";

/** The rows whose typist or passage title holds the filter text, whatever the case; the order stays. */
export function filter_practice(rows: readonly PracticeResultRow[], filter: string): readonly PracticeResultRow[] {
  const needle = filter.trim().toLowerCase();
  if (needle === "") return rows;
  const found = (field: string | null) => field !== null && field.toLowerCase().includes(needle);
  return rows.filter((row) => found(row.typist_name) || found(row.passage_title));
}

/** The time taken, and the limit after it when there was one: "02:05 / 05:00". */
export function practice_time_text(row: Pick<PracticeResultRow, "elapsed_seconds" | "duration_seconds">): string {
  const taken = format_mm_ss(row.elapsed_seconds);
  return row.duration_seconds !== 0 ? `${taken} / ${format_mm_ss(row.duration_seconds)}` : taken;
}

export function practice_export_records(rows: readonly PracticeResultRow[]): ExportRecord[] {
  return rows.map((row) => ({
    Date: format_date_time(row.completed_on),
    Name: row.typist_name ?? "",
    Passage: row.passage_title,
    Language: row.language,
    "Time Limit": row.duration_seconds !== 0 ? format_mm_ss(row.duration_seconds) : "No limit",
    "Time Taken": format_mm_ss(row.elapsed_seconds),
    "Gross WPM": score_number(row.gross_wpm),
    "Net WPM": score_number(row.net_wpm),
    "Accuracy %": score_number(row.accuracy_percentage),
  }));
}

export const PRACTICE_EXPORT_SHEET = "Practice";
export const PRACTICE_EXPORT_FILE = "practice_history.xlsx";
