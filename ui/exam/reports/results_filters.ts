import { ALL_FILTER_VALUE, type ExamResultReportRow } from "./exam_results";

export interface ResultFilters {
  /** `ALL_FILTER_VALUE` or a test id as text. */
  test: string;
  /** `ALL_FILTER_VALUE` or a batch name: under all tests a name stands for that batch in every test. */
  batch: string;
  search: string;
  /** `ALL_FILTER_VALUE` or a seat id. */
  seat: string;
}

export const NO_FILTERS: ResultFilters = {
  test: ALL_FILTER_VALUE,
  batch: ALL_FILTER_VALUE,
  search: "",
  seat: ALL_FILTER_VALUE,
};

/** How a result's seat is shown: its name, else the start of its id, else a dash. */
export function seat_label(row: Pick<ExamResultReportRow, "seat_id" | "seat_name">): string {
  return row.seat_name ?? row.seat_id?.slice(0, 8) ?? "—";
}
