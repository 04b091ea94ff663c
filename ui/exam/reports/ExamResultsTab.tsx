import { useMemo, useState } from "react";
import { useSettings } from "@/foundation/settings/settings";
import { error_text } from "@/platform/error_text";
import { Card } from "@/kit/Card";
import { SwitchField } from "@/kit/SwitchField";
import { useScreenAction } from "@/kit/use_screen_action";
import { save_answer_sheet_pdf } from "@/exam/answer_sheet/answer_sheet_pdf";
import { usePdfHeadStart } from "@/exam/answer_sheet/use_pdf_head_start";
import { list_invigilators, load_typed_text, type ExamResultReportRow } from "./exam_results";
import { NO_FILTERS, type ResultFilters } from "./results_filters";
import { read_filtered_results, type ResultsQuery } from "./results_query";
import { answer_sheet_of, results_export_records, results_file_name, RESULTS_EXPORT_SHEET } from "./results_export";
import { summarise_results } from "./results_summary";
import { ResultsFilterCard } from "./ResultsFilterCard";
import { ResultsTable } from "./ResultsTable";
import { SummaryTiles } from "./SummaryTiles";
import { useExamResults } from "./use_exam_results";
import { export_rows_to_workbook } from "./workbook_export";
import { useReportEvaluations } from "@/exam/evaluation/use_report_evaluations";

/** Every stored exam result, filtered, summed up, exported, and each answer sheet made again on request. */
export function ExamResultsTab() {
  const action = useScreenAction();
  const { settings } = useSettings();
  const [filters, set_filters] = useState<ResultFilters>(NO_FILTERS);
  // Several sheets may be in the making at once; each row shows its own.
  const [making, set_making] = useState<ReadonlySet<number>>(new Set());
  const [show_superseded, set_show_superseded] = useState(false);
  // Each row brings its evaluation figures. A re-evaluation may change a row's figures, and move it into or out of
  // the chosen "Result", so each one makes a new query that reads the rows in view and the tiles again.
  const evaluations = useReportEvaluations(action, settings.organization_name);
  const { qualification, revision } = evaluations;
  const query = useMemo<ResultsQuery>(
    () => ({ filters, qualification, with_superseded: show_superseded }),
    // eslint-disable-next-line react-hooks/exhaustive-deps -- a re-evaluation makes a new query
    [filters, qualification, show_superseded, revision],
  );
  const results = useExamResults(query, action.setError);
  const { tests, counts, loading, reload, summary } = results;
  const tiles = useMemo(() => summarise_results(summary, filters.test, counts), [summary, filters.test, counts]);
  usePdfHeadStart(!loading && results.rows.count > 0);

  function export_results() {
    void action.run(
      "export",
      async () => {
        const records = results_export_records(await read_filtered_results(query));
        const path = await export_rows_to_workbook(
          records,
          RESULTS_EXPORT_SHEET,
          results_file_name(filters.test, tests),
        );
        if (path !== null) return `Saved ${records.length} results to ${path}`;
      },
      { failureLead: "Could not export: " },
    );
  }

  async function save_sheet(row: ExamResultReportRow) {
    const mark = (on: boolean) =>
      set_making((current) => {
        const next = new Set(current);
        if (on) next.add(row.result_id);
        else next.delete(row.result_id);
        return next;
      });
    mark(true);
    action.clearMessages();
    try {
      const [invigilators, typed_text] = await Promise.all([
        list_invigilators(row.test_id),
        load_typed_text(row.result_id),
      ]);
      const path = await save_answer_sheet_pdf(
        answer_sheet_of(row, settings.organization_name, invigilators, typed_text),
      );
      if (path !== null) action.setSuccess(`Answer sheet saved to ${path}`);
    } catch (failure) {
      action.setError(`Could not create the answer sheet: ${error_text(failure)}`);
    } finally {
      mark(false);
    }
  }

  return (
    <div className="flex flex-col gap-4">
      {action.banners}
      <ResultsFilterCard
        filters={filters}
        tests={tests}
        batches={results.batches}
        seats={results.seats}
        loading={loading}
        canExport={summary.count > 0 && action.running !== "export"}
        onChange={(change) => set_filters((current) => ({ ...current, ...change }))}
        onRefresh={() => void reload()}
        onExport={export_results}
        extraFilters={evaluations.filterField}
      />
      <SummaryTiles tiles={tiles} />
      <SwitchField
        id="results-show-superseded"
        label="Show superseded results"
        checked={show_superseded}
        onCheckedChange={set_show_superseded}
      />
      <Card className="gap-0 overflow-hidden py-0">
        <ResultsTable
          rows={results.rows}
          onRangeChange={results.onRangeChange}
          loading={loading}
          anyStored={show_superseded ? summary.any_stored : summary.any_current}
          making={making}
          onSaveSheet={(row) => void save_sheet(row)}
          evaluations={evaluations}
        />
      </Card>
      {evaluations.dialog}
    </div>
  );
}
