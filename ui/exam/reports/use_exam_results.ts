import { useCallback, useEffect, useState } from "react";
import { error_text } from "@/platform/error_text";
import { list_tests_brief, type TestBriefRow } from "@/setup/candidates/candidate_records";
import { exam_status_counts, list_exam_results, type ExamResultReportRow, type ExamStatusCount } from "./exam_results";

export interface ExamResultsData {
  rows: ExamResultReportRow[];
  tests: TestBriefRow[];
  counts: ExamStatusCount[];
  loading: boolean;
  reload: () => Promise<void>;
}

/** The results tab's three lists, read together when the tab opens and on refresh; a failure keeps the old ones. */
export function useExamResults(on_error: (message: string | null) => void): ExamResultsData {
  const [rows, set_rows] = useState<ExamResultReportRow[]>([]);
  const [tests, set_tests] = useState<TestBriefRow[]>([]);
  const [counts, set_counts] = useState<ExamStatusCount[]>([]);
  const [loading, set_loading] = useState(true);

  const reload = useCallback(async () => {
    set_loading(true);
    on_error(null);
    try {
      const [results, test_list, status_counts] = await Promise.all([
        list_exam_results(),
        list_tests_brief(),
        exam_status_counts(),
      ]);
      set_rows(results);
      set_tests(test_list);
      set_counts(status_counts);
    } catch (failure) {
      on_error(`Could not load results: ${error_text(failure)}`);
    } finally {
      set_loading(false);
    }
  }, [on_error]);

  useEffect(() => {
    void reload();
  }, [reload]);

  return { rows, tests, counts, loading, reload };
}
