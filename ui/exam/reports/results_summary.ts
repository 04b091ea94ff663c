import { ALL_FILTER_VALUE, type ExamResultReportRow, type ExamStatusCount } from "./exam_results";

export interface SummaryValue {
  label: string;
  value: string;
}

const NOTHING = "—";

/** A stored score as a number; anything that is not a number counts as 0. */
export const score_number = (value: unknown): number => {
  const number = Number(value);
  return Number.isNaN(number) ? 0 : number;
};

/** A score with one decimal, as the tables and tiles show it. */
export const one_decimal = (value: unknown): string => score_number(value).toFixed(1);

const mean = (values: number[]) => values.reduce((sum, value) => sum + value, 0) / values.length;

/** The four tiles over the filtered rows; the fourth counts the chosen test's assignments when it has any. */
export function summarise_results(
  rows: readonly ExamResultReportRow[],
  test: string,
  counts: readonly ExamStatusCount[],
): SummaryValue[] {
  const net = rows.map((row) => score_number(row.net_wpm));
  const accuracy = rows.map((row) => score_number(row.accuracy_percentage));
  const any = rows.length > 0;
  const count = test === ALL_FILTER_VALUE ? undefined : counts.find((entry) => String(entry.test_id) === test);
  return [
    { label: "Results", value: String(rows.length) },
    { label: "Average net WPM", value: any ? mean(net).toFixed(1) : NOTHING },
    { label: "Best net WPM", value: any ? net.reduce((best, value) => Math.max(best, value)).toFixed(1) : NOTHING },
    count
      ? { label: "Candidates done", value: `${count.completed} / ${count.total}` }
      : { label: "Average accuracy", value: any ? `${mean(accuracy).toFixed(1)}%` : NOTHING },
  ];
}
