import type { AnswerSheetData } from "@/exam/answer_sheet/layout_answer_sheet";
import { safe_file_stem } from "@/exam/answer_sheet/safe_file_stem";
import type { TestBriefRow } from "@/setup/candidates/candidate_records";
import { format_date, format_date_time } from "./date_format";
import { ALL_FILTER_VALUE, type ExamResultReportRow, type InvigilatorRow } from "./exam_results";
import { score_number } from "./results_summary";
import { seat_label } from "./results_filters";
import { format_mm_ss } from "@/typing/time_format";
import type { ExportRecord } from "./workbook_export";
import { evaluation_export_fields } from "@/exam/evaluation/evaluation_figures";

export const RESULTS_EXPORT_SHEET = "Results";

/** "results_" and the chosen test's name made safe for a file name; all tests, or an unknown one, give all_tests. */
export function results_file_name(test: string, tests: readonly TestBriefRow[]): string {
  const chosen = test === ALL_FILTER_VALUE ? undefined : tests.find((entry) => String(entry.id) === test);
  return `results_${safe_file_stem(chosen?.test_name ?? "all_tests", "test")}.xlsx`;
}

export function results_export_records(rows: readonly ExamResultReportRow[]): ExportRecord[] {
  return rows.map((row) => ({
    "Roll No.": row.roll_number,
    "Name (English)": row.name_english,
    "Name (Hindi)": row.name_hindi ?? "",
    Place: row.place_name ?? "",
    Language: row.language,
    Test: row.test_name ?? "",
    "Test Date": format_date(row.test_date),
    Batch: row.batch_name ?? "",
    Seat: row.seat_id === null ? "" : seat_label(row),
    Remark: row.remark ?? "",
    "Extra Minutes": score_number(row.extra_minutes),
    "Gross WPM": score_number(row.gross_wpm),
    "Net WPM": score_number(row.net_wpm),
    "Accuracy %": score_number(row.accuracy_percentage),
    "Total Chars": score_number(row.total_characters),
    Correct: score_number(row.correct_characters),
    Incorrect: score_number(row.incorrect_characters),
    Pauses: row.pause_count,
    "Paused Time": format_mm_ss(row.paused_seconds),
    ...evaluation_export_fields(row.evaluation ?? undefined),
    "Completed On": format_date_time(row.completed_on),
  }));
}

/** The answer sheet of a stored result, drawn from what was stored whatever the candidate's state now. */
export function answer_sheet_of(
  row: ExamResultReportRow,
  organization_name: string,
  invigilators: readonly InvigilatorRow[],
  typed_text: string,
): AnswerSheetData {
  return {
    organizationName: organization_name,
    testName: row.test_name ?? "Typing Test",
    testDate: row.test_date ?? "",
    completedOn: row.completed_on,
    rollNumber: row.roll_number,
    candidateName: row.name_english,
    candidateNameHindi: row.name_hindi,
    batchName: row.batch_name,
    batchStart: row.batch_start_time,
    batchEnd: row.batch_end_time,
    language: row.language,
    typedText: typed_text,
    invigilators: [...invigilators],
    extraMinutes: row.extra_minutes,
  };
}
