import { get_database } from "@/platform/database";
import type { ExamResultRow } from "@/exam/session/exam_records";

/**
 * One stored exam result with its candidate (as now) and its test and batch (as at the exam). The typed text stays
 * in the database, read only for an answer sheet: thousands of whole texts would make the list slow to load.
 */
export interface ExamResultReportRow extends Omit<ExamResultRow, "id" | "typed_text"> {
  result_id: number;
  /** 0 for results stored before the typed text was kept. */
  has_typed_text: 0 | 1;
  candidate_id: number;
  roll_number: string;
  name_english: string;
  name_hindi: string | null;
  language: string;
  place_name: string | null;
  test_id: number | null;
  /** Null, as are the date and the batch columns, once the test or batch is deleted. */
  test_name: string | null;
  test_date: string | null;
  batch_id: number | null;
  batch_name: string | null;
  batch_start_time: string | null;
  batch_end_time: string | null;
  remark: string | null;
}

export interface ExamStatusCount {
  test_id: number;
  total: number;
  completed: number;
}

export interface InvigilatorRow {
  invigilator_name: string;
  post_name: string;
}

/** The value of the "All tests" and "All batches" choices. */
export const ALL_FILTER_VALUE = "all";

const EXAM_RESULTS_SELECT = `SELECT r.id AS result_id, r.session_id, s.candidate_id, c.roll_number, c.name_english,
  c.name_hindi, c.language, c.place_name, s.test_id, tm.test_name, tm.test_date, tb.id AS batch_id, tb.batch_name,
  tb.batch_start_time, tb.batch_end_time, c.remark, r.gross_wpm, r.net_wpm, r.accuracy_percentage,
  r.total_characters, r.correct_characters, r.incorrect_characters, r.completed_on,
  r.typed_text IS NOT NULL AS has_typed_text
FROM result r
JOIN exam_session s ON s.id = r.session_id
JOIN candidate c ON c.id = s.candidate_id
LEFT JOIN test_master tm ON tm.id = s.test_id
LEFT JOIN test_batch tb ON tb.id = s.batch_id
ORDER BY tm.id DESC, tb.id ASC, c.roll_number ASC`;

/** Every result whose session and candidate still exist: newest test first, batches in creation order, then rolls. */
export async function list_exam_results(): Promise<ExamResultReportRow[]> {
  const db = await get_database();
  return db.select<ExamResultReportRow>(EXAM_RESULTS_SELECT);
}

/** Per test with assignments: how many candidates are assigned and how many have completed. */
export async function exam_status_counts(): Promise<ExamStatusCount[]> {
  const db = await get_database();
  const rows = await db.select<Record<keyof ExamStatusCount, unknown>>(
    `SELECT test_id, COUNT(*) AS total, SUM(CASE WHEN status = 'Completed' THEN 1 ELSE 0 END) AS completed
     FROM candidate_exam GROUP BY test_id`,
  );
  return rows.map((row) => ({
    test_id: Number(row.test_id),
    total: Number(row.total),
    completed: Number(row.completed),
  }));
}

/** The text submitted with a result; empty when it was not stored or the result is gone. */
export async function load_typed_text(result_id: number): Promise<string> {
  const db = await get_database();
  const rows = await db.select<{ typed_text: string | null }>("SELECT typed_text FROM result WHERE id = $1", [
    result_id,
  ]);
  return rows[0]?.typed_text ?? "";
}

export async function list_invigilators(test_id: number | null): Promise<InvigilatorRow[]> {
  const db = await get_database();
  return db.select<InvigilatorRow>(
    "SELECT invigilator_name, post_name FROM test_invigilator WHERE test_id = $1 ORDER BY id ASC",
    [test_id],
  );
}
