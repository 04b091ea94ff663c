import { get_database, type SqlValue } from "@/platform/database";
import type { RowPage } from "@/kit/use_paged_rows";
import { QUALIFICATION_FILTER_ALL } from "@/exam/evaluation/evaluation_figures";
import {
  ALL_FILTER_VALUE,
  newest_evaluation,
  read_exam_results,
  RESULTS_FROM,
  type ExamResultReportRow,
  type ResultsCondition,
} from "./exam_results";
import { seat_label, type ResultFilters } from "./results_filters";

/** What the report lists: the filters, the "Result" choice, and whether superseded results are listed too. */
export interface ResultsQuery {
  filters: ResultFilters;
  qualification: string;
  with_superseded: boolean;
}

/** The figures of the tiles over the results the filters keep, superseded ones never counted. */
export interface ResultsSummary {
  count: number;
  net_mean: number;
  net_best: number;
  accuracy_mean: number;
  /** Whether any current result, or any result at all, is stored, filters aside. */
  any_current: boolean;
  any_stored: boolean;
}

// What the report says of a result under its test's rule set, from the newest such evaluation.
const QUALIFICATION = `CASE WHEN ev.id IS NULL THEN 'Not evaluated' WHEN ev.qualified = 1 THEN 'Qualified'
  WHEN ev.qualified = 0 THEN 'Not qualified' WHEN ev.needs_review = 1 THEN 'Needs review' ELSE 'No limits' END`;

/**
 * The query's filters as a condition on `RESULTS_FROM`, its values numbered from `$first`: the test by id, the batch
 * by name (in every test under all tests), the seat, the search text (trimmed, in lower case) in the roll number,
 * the English name or the place, and the "Result" choice.
 */
export function results_condition(
  { filters, qualification, with_superseded }: ResultsQuery,
  first: number,
): ResultsCondition {
  const terms: string[] = [];
  const values: SqlValue[] = [];
  const value = (given: SqlValue) => `$${first + values.push(given) - 1}`;
  if (!with_superseded) terms.push("r.superseded_on IS NULL");
  if (filters.test !== ALL_FILTER_VALUE) terms.push(`s.test_id = ${value(Number(filters.test))}`);
  if (filters.batch !== ALL_FILTER_VALUE) terms.push(`tb.batch_name = ${value(filters.batch)}`);
  if (filters.seat !== ALL_FILTER_VALUE) terms.push(`r.seat_id = ${value(filters.seat)}`);
  const needle = filters.search.trim().toLowerCase();
  if (needle !== "") {
    const at = value(needle);
    terms.push(
      `(instr(lower(c.roll_number), ${at}) > 0 OR instr(lower(c.name_english), ${at}) > 0 ` +
        `OR instr(lower(c.place_name), ${at}) > 0)`,
    );
  }
  const by_qualification = qualification !== QUALIFICATION_FILTER_ALL;
  if (by_qualification) terms.push(`${QUALIFICATION} = ${value(qualification)}`);
  return {
    joins: by_qualification ? newest_evaluation("ev") : "",
    where: terms.length > 0 ? terms.join(" AND ") : "1",
    values,
  };
}

/** A window of the listed results, in list order, with how many are listed in all. */
export function read_results_window(
  query: ResultsQuery,
  offset: number,
  limit: number,
): Promise<RowPage<ExamResultReportRow>> {
  return read_exam_results(results_condition(query, 3), offset, limit);
}

/** Every current result the filters keep, in list order: what the export writes. */
export async function read_filtered_results(query: ResultsQuery): Promise<ExamResultReportRow[]> {
  return (await read_results_window({ ...query, with_superseded: false }, 0, -1)).rows;
}

/** The tiles' figures, a missing score counting as 0, read in one pass over the results. */
export async function summarise_results_query(query: ResultsQuery): Promise<ResultsSummary> {
  const { joins, where, values } = results_condition({ ...query, with_superseded: false }, 1);
  const db = await get_database();
  const [row] = await db.select<Record<string, number | null>>(
    `SELECT COUNT(*) FILTER (WHERE ${where}) AS count,
       SUM(COALESCE(r.net_wpm, 0)) FILTER (WHERE ${where}) AS net_sum,
       MAX(COALESCE(r.net_wpm, 0)) FILTER (WHERE ${where}) AS net_best,
       SUM(COALESCE(r.accuracy_percentage, 0)) FILTER (WHERE ${where}) AS accuracy_sum,
       COUNT(*) FILTER (WHERE r.superseded_on IS NULL) AS current, COUNT(*) AS stored
     ${RESULTS_FROM} ${joins}`,
    values,
  );
  const count = Number(row.count);
  return {
    count,
    net_mean: count > 0 ? Number(row.net_sum) / count : 0,
    net_best: Number(row.net_best ?? 0),
    accuracy_mean: count > 0 ? Number(row.accuracy_sum) / count : 0,
    any_current: Number(row.current) > 0,
    any_stored: Number(row.stored) > 0,
  };
}

/** The batch names of the chosen test's current results, each once, in the order they first occur in the list. */
export async function batch_choices_query(test: string): Promise<string[]> {
  const db = await get_database();
  const of_test = test === ALL_FILTER_VALUE ? "" : "AND s.test_id = $1";
  const rows = await db.select<{ batch_name: string }>(
    `SELECT tb.batch_name ${RESULTS_FROM}
     WHERE r.superseded_on IS NULL AND tb.batch_name <> '' ${of_test}
     GROUP BY tm.id, tb.id ORDER BY tm.id DESC, tb.id ASC`,
    test === ALL_FILTER_VALUE ? [] : [Number(test)],
  );
  return [...new Set(rows.map((row) => row.batch_name))];
}

/** The seats of the listed results, each once, by name (or the start of its id when no name is known). */
export async function seat_choices_query(): Promise<{ value: string; label: string }[]> {
  const db = await get_database();
  const rows = await db.select<{ seat_id: string; seat_name: string | null }>(
    `SELECT seats.seat_id,
       CASE WHEN own.seat_id IS NOT NULL THEN COALESCE(own.seat_name, 'This PC') ELSE known.seat_name END AS seat_name
     FROM (SELECT DISTINCT r.seat_id ${RESULTS_FROM} WHERE r.seat_id IS NOT NULL) seats
     LEFT JOIN seat_identity own ON own.seat_id = seats.seat_id
     LEFT JOIN known_seat known ON known.seat_id = seats.seat_id`,
  );
  return rows
    .map((row) => ({ value: row.seat_id, label: seat_label(row) }))
    .sort((a, b) => a.label.localeCompare(b.label));
}
