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

/** The seats of the results, each once, by name (or the start of its id when no name is known). */
export function seat_choices(rows: readonly ExamResultReportRow[]): { value: string; label: string }[] {
  const seats = new Map<string, string>();
  for (const row of rows) if (row.seat_id !== null) seats.set(row.seat_id, seat_label(row));
  return [...seats].map(([value, label]) => ({ value, label })).sort((a, b) => a.label.localeCompare(b.label));
}

/** How a result's seat is shown: its name, else the start of its id, else a dash. */
export function seat_label(row: Pick<ExamResultReportRow, "seat_id" | "seat_name">): string {
  return row.seat_name ?? row.seat_id?.slice(0, 8) ?? "—";
}

const of_test = (row: ExamResultReportRow, test: string) => test === ALL_FILTER_VALUE || String(row.test_id) === test;

/** The batch names of the chosen test's results, each once, in the order they first occur. */
export function batch_choices(rows: readonly ExamResultReportRow[], test: string): string[] {
  const names = new Set<string>();
  for (const row of rows) if (row.batch_name && of_test(row, test)) names.add(row.batch_name);
  return [...names];
}

/** The rows the filters keep, in list order; the search looks at roll number, English name and place. */
export function filter_results(rows: readonly ExamResultReportRow[], filters: ResultFilters): ExamResultReportRow[] {
  const needle = filters.search.trim().toLowerCase();
  const found = (field: string | null) => field !== null && field.toLowerCase().includes(needle);
  return rows.filter(
    (row) =>
      of_test(row, filters.test) &&
      (filters.batch === ALL_FILTER_VALUE || row.batch_name === filters.batch) &&
      (filters.seat === ALL_FILTER_VALUE || row.seat_id === filters.seat) &&
      (needle === "" || found(row.roll_number) || found(row.name_english) || found(row.place_name)),
  );
}
