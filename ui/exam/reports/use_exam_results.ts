import { useCallback, useEffect, useRef, useState } from "react";
import type { RowWindow } from "@/kit/VirtualTable";
import { usePagedRows } from "@/kit/use_paged_rows";
import { error_text } from "@/platform/error_text";
import { list_tests_brief, type TestBriefRow } from "@/setup/candidates/candidate_records";
import { exam_status_counts, type ExamResultReportRow, type ExamStatusCount } from "./exam_results";
import {
  batch_choices_query,
  read_results_window,
  seat_choices_query,
  summarise_results_query,
  type ResultsQuery,
  type ResultsSummary,
} from "./results_query";

export interface ExamResultsData {
  /** The listed results, read a window at a time as the table scrolls. */
  rows: RowWindow<ExamResultReportRow>;
  onRangeChange: (first: number, last: number) => void;
  tests: TestBriefRow[];
  counts: ExamStatusCount[];
  summary: ResultsSummary;
  batches: string[];
  seats: { value: string; label: string }[];
  loading: boolean;
  reload: () => Promise<void>;
}

const NO_SUMMARY: ResultsSummary = {
  count: 0,
  net_mean: 0,
  net_best: 0,
  accuracy_mean: 0,
  any_current: false,
  any_stored: false,
};

interface Lists {
  tests: TestBriefRow[];
  counts: ExamStatusCount[];
  seats: { value: string; label: string }[];
}

/**
 * The results tab's data, read in the database under the query: the rows in view, the tiles' figures and the batch
 * choices, read again when the query changes; with the tests, status counts and seats when the tab opens and on
 * refresh. A failure keeps what is shown.
 */
export function useExamResults(query: ResultsQuery, on_error: (message: string | null) => void): ExamResultsData {
  const [lists, set_lists] = useState<Lists>({ tests: [], counts: [], seats: [] });
  const [summary, set_summary] = useState<ResultsSummary>(NO_SUMMARY);
  const [batches, set_batches] = useState<string[]>([]);
  const [loading, set_loading] = useState(true);
  const fail = useCallback(
    (failure: unknown) => on_error(`Could not load results: ${error_text(failure)}`),
    [on_error],
  );
  const reader = useCallback((offset: number, limit: number) => read_results_window(query, offset, limit), [query]);
  const { rows, read, onRangeChange } = usePagedRows(reader, fail);
  // Only the newest read may show its figures, whichever finishes last.
  const latest = useRef(0);

  const load = useCallback(
    async (whole: boolean) => {
      const mine = ++latest.current;
      if (whole) {
        set_loading(true);
        on_error(null);
      }
      try {
        const [show_rows, figures, batch_names, whole_lists] = await Promise.all([
          read(),
          summarise_results_query(query),
          batch_choices_query(query.filters.test),
          whole ? Promise.all([list_tests_brief(), exam_status_counts(), seat_choices_query()]) : null,
        ]);
        if (whole_lists) {
          const [tests, counts, seats] = whole_lists;
          set_lists({ tests, counts, seats });
        }
        if (mine !== latest.current) return;
        show_rows();
        set_summary(figures);
        set_batches(batch_names);
      } catch (failure) {
        fail(failure);
      } finally {
        if (whole) set_loading(false);
      }
    },
    [query, read, on_error, fail],
  );

  // The tab's opening reads everything; a change of the query then reads only what depends on it.
  const opened = useRef(false);
  useEffect(() => {
    void load(!opened.current);
    opened.current = true;
  }, [load]);

  const reload = useCallback(() => load(true), [load]);
  return { rows, onRangeChange, ...lists, summary, batches, loading, reload };
}
