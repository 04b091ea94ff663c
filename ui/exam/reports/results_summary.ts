import { ALL_FILTER_VALUE, type ExamStatusCount } from "./exam_results";
import type { ResultsSummary } from "./results_query";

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

/** The four tiles over the filtered results; the fourth counts the chosen test's assignments when it has any. */
export function summarise_results(
  summary: Pick<ResultsSummary, "count" | "net_mean" | "net_best" | "accuracy_mean">,
  test: string,
  counts: readonly ExamStatusCount[],
): SummaryValue[] {
  const any = summary.count > 0;
  const count = test === ALL_FILTER_VALUE ? undefined : counts.find((entry) => String(entry.test_id) === test);
  return [
    { label: "Results", value: String(summary.count) },
    { label: "Average net WPM", value: any ? summary.net_mean.toFixed(1) : NOTHING },
    { label: "Best net WPM", value: any ? summary.net_best.toFixed(1) : NOTHING },
    count
      ? { label: "Candidates done", value: `${count.completed} / ${count.total}` }
      : { label: "Average accuracy", value: any ? `${summary.accuracy_mean.toFixed(1)}%` : NOTHING },
  ];
}
