import { get_database, type SqlValue } from "@/platform/database";
import type { ExamResultRow } from "@/exam/session/exam_records";
import type { EvaluationFigures } from "@/exam/evaluation/evaluation_figures";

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
  /** The candidate's compensatory minutes, as now. */
  extra_minutes: number;
  /** 1 when the attempt was re-opened and this result set aside; it is then listed only on request. */
  superseded: 0 | 1;
  /** How often the attempt was paused, and for how many seconds in all. */
  pause_count: number;
  paused_seconds: number;
  /** The seat that produced the result and its name as known here; null for results from before seats. */
  seat_id: string | null;
  seat_name: string | null;
  /** The newest evaluation under the rule set the test now chooses; null when none is stored. */
  evaluation: EvaluationFigures | null;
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

// A score travels as a JSON number when 15 digits, all that SQLite's JSON writes, give it back exactly, else as a text of
// 17 digits, which always does.
const exact_real = (column: string) =>
  `CASE WHEN ${column} IS NULL THEN NULL WHEN CAST(printf('%!.15g', ${column}) AS REAL) = ${column} THEN ${column} ` +
  `ELSE printf('%!.17g', ${column}) END`;

// Each seat's name as known here: this PC's own (until named, "This PC") and those of the seats whose packs came in.
const SEAT_NAMES = `(SELECT json_group_object(seat_id, seat_name) FROM (
    SELECT seat_id, COALESCE(seat_name, 'This PC') AS seat_name FROM seat_identity
    UNION ALL SELECT seat_id, seat_name FROM known_seat WHERE seat_id NOT IN (SELECT seat_id FROM seat_identity)))`;

/** The joins every results statement reads through: a result with its session's candidate, test and batch. */
export const RESULTS_FROM = `FROM result r
      JOIN exam_session s ON s.id = r.session_id
      JOIN candidate c ON c.id = s.candidate_id
      LEFT JOIN test_master tm ON tm.id = s.test_id
      LEFT JOIN test_batch tb ON tb.id = s.batch_id`;

/** The newest evaluation of the result `r` under the rule set its test now chooses, joined as `alias`. */
export const newest_evaluation = (alias: string) => `LEFT JOIN result_evaluation ${alias} ON ${alias}.id = (
    SELECT MAX(x.id) FROM result_evaluation x
    WHERE x.result_id = r.id AND x.rules_id = COALESCE(tm.evaluation_rules_id, 'standard'))`;

/** A condition on the results, its values numbered from the `$N` the statement gives it. */
export interface ResultsCondition {
  joins: string;
  where: string;
  values: SqlValue[];
}

export const EVERY_RESULT: ResultsCondition = { joins: "", where: "1", values: [] };

// Thousands of rows cross the bridge several times faster as one JSON text than as records, and faster still without
// the test's and batch's texts repeated on every row: those come once each, in two small maps by id. One statement,
// so the count, the rows and the maps are read at one moment. The window is chosen first from the sort keys alone,
// which the indexes hold, so only its own rows are read whole (a result's row carries the typed text, and sorting
// every row's columns read most of the file). The aggregate keeps the order of its subquery; the result id settles
// ties so that windows read one after another fit together. $1 rows from $2 on (-1: all).
const exam_results_select = ({ joins, where }: ResultsCondition) => `SELECT
  (SELECT COUNT(*) ${RESULTS_FROM} ${joins} WHERE ${where}) AS total,
  (SELECT json_group_array(json_array(result_id, session_id, candidate_id, roll_number, name_english, name_hindi,
      language, place_name, test_id, batch_id, remark, gross_wpm, net_wpm, accuracy_percentage, total_characters,
      correct_characters, incorrect_characters, completed_on, has_typed_text, extra_minutes, superseded, seat_id,
      pause_count, paused_seconds, evaluation_id, rules_id, final_mistakes, error_percent, speed_wpm, qualified,
      needs_review))
    FROM (SELECT r.id AS result_id, r.session_id, s.candidate_id, c.roll_number, c.name_english, c.name_hindi,
        c.language, c.place_name, s.test_id, tb.id AS batch_id, c.remark,
        ${exact_real("r.gross_wpm")} AS gross_wpm, ${exact_real("r.net_wpm")} AS net_wpm,
        ${exact_real("r.accuracy_percentage")} AS accuracy_percentage, r.total_characters, r.correct_characters,
        r.incorrect_characters, r.completed_on, r.typed_text IS NOT NULL AS has_typed_text,
        c.extra_minutes,
        r.superseded_on IS NOT NULL AS superseded, r.seat_id,
        -- The attempt's pauses: their number and their paused seconds (a pause never ended counts none).
        (SELECT COUNT(*) FROM exam_pause p WHERE p.session_id = r.session_id) AS pause_count,
        (SELECT CAST(ROUND(SUM(COALESCE(julianday(p.resumed_at) - julianday(p.paused_at), 0)) * 86400) AS INTEGER)
          FROM exam_pause p WHERE p.session_id = r.session_id) AS paused_seconds,
        fig.id AS evaluation_id, fig.rules_id, ${exact_real("fig.final_mistakes")} AS final_mistakes,
        ${exact_real("fig.error_percent")} AS error_percent, ${exact_real("fig.speed_wpm")} AS speed_wpm,
        fig.qualified, fig.needs_review
      FROM (SELECT r.id, tm.id AS test_key, tb.id AS batch_key, c.roll_number AS roll_key
          ${RESULTS_FROM} ${joins}
          WHERE ${where}
          ORDER BY tm.id DESC, tb.id ASC, c.roll_number ASC, r.id ASC
          LIMIT $1 OFFSET $2) w
        CROSS JOIN result r ON r.id = w.id
        JOIN exam_session s ON s.id = r.session_id
        JOIN candidate c ON c.id = s.candidate_id
        LEFT JOIN test_master tm ON tm.id = s.test_id
        LEFT JOIN test_batch tb ON tb.id = s.batch_id
        ${newest_evaluation("fig")}
      ORDER BY w.test_key DESC, w.batch_key ASC, w.roll_key ASC, w.id ASC)) AS results,
  (SELECT json_group_object(id, json_array(test_name, test_date)) FROM test_master) AS tests,
  (SELECT json_group_object(id, json_array(batch_name, batch_start_time, batch_end_time)) FROM test_batch) AS batches,
  ${SEAT_NAMES} AS seats`;

interface ExamResultsText {
  total: number;
  results: string;
  tests: string;
  batches: string;
  seats: string;
}

const score = (value: SqlValue) => (typeof value === "string" ? Number(value) : value) as number;

// The row's figures from its evaluation's columns, which follow the result's own.
const evaluation_of = (v: SqlValue[]): EvaluationFigures => ({
  evaluation_id: v[24] as number,
  rules_id: String(v[25]),
  final_mistakes: score(v[26]),
  error_percent: score(v[27]),
  speed_wpm: score(v[28]),
  qualified: v[29] === null ? null : Number(v[29]) === 1,
  needs_review: Number(v[30]) === 1,
});

/** Every result whose session and candidate still exist: newest test first, batches in creation order, then rolls. */
export async function list_exam_results(): Promise<ExamResultReportRow[]> {
  return (await read_exam_results(EVERY_RESULT, 0, -1)).rows;
}

/**
 * `limit` of the results the condition keeps (-1: all the rest) from `offset` on, in the order of
 * `list_exam_results`, with the number it keeps in all.
 */
export async function read_exam_results(
  condition: ResultsCondition,
  offset: number,
  limit: number,
): Promise<{ total: number; rows: ExamResultReportRow[] }> {
  const db = await get_database();
  const [text] = await db.select<ExamResultsText>(exam_results_select(condition), [limit, offset, ...condition.values]);
  const tests = JSON.parse(text.tests) as Record<string, [string | null, string | null] | undefined>;
  const batches = JSON.parse(text.batches) as Record<string, [string | null, string | null, string | null] | undefined>;
  const seats = JSON.parse(text.seats) as Record<string, string | null | undefined>;
  // A literal of one shape per row: much quicker to make and to read than a row filled in a loop.
  const rows = (JSON.parse(text.results) as SqlValue[][]).map((v) => {
    const [test_name, test_date] = (v[8] !== null && tests[String(v[8])]) || [null, null];
    const [batch_name, batch_start_time, batch_end_time] = (v[9] !== null && batches[String(v[9])]) || [
      null,
      null,
      null,
    ];
    return {
      result_id: v[0] as number,
      session_id: v[1] as number,
      candidate_id: v[2] as number,
      roll_number: v[3] as string,
      name_english: v[4] as string,
      name_hindi: v[5] as string | null,
      language: v[6] as string,
      place_name: v[7] as string | null,
      test_id: v[8] as number | null,
      test_name,
      test_date,
      batch_id: v[9] as number | null,
      batch_name,
      batch_start_time,
      batch_end_time,
      remark: v[10] as string | null,
      gross_wpm: score(v[11]),
      net_wpm: score(v[12]),
      accuracy_percentage: score(v[13]),
      total_characters: v[14] as number,
      correct_characters: v[15] as number,
      incorrect_characters: v[16] as number,
      completed_on: v[17] as string,
      has_typed_text: v[18] as 0 | 1,
      extra_minutes: Number(v[19] ?? 0),
      superseded: v[20] as 0 | 1,
      pause_count: Number(v[22] ?? 0),
      paused_seconds: Math.max(0, Number(v[23] ?? 0)),
      seat_id: v[21] as string | null,
      seat_name: v[21] === null ? null : (seats[v[21] as string] ?? null),
      evaluation: v[24] === null ? null : evaluation_of(v),
    };
  });
  return { total: Number(text.total), rows };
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
