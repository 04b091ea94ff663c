import { useMemo, useState } from "react";
import { useSettings } from "@/foundation/settings/settings";
import { error_text } from "@/platform/error_text";
import { Card } from "@/kit/Card";
import { SwitchField } from "@/kit/SwitchField";
import { useScreenAction } from "@/kit/use_screen_action";
import { save_answer_sheet_pdf } from "@/exam/answer_sheet/answer_sheet_pdf";
import { current_results, list_invigilators, load_typed_text, type ExamResultReportRow } from "./exam_results";
import { batch_choices, filter_results, NO_FILTERS, seat_choices, type ResultFilters } from "./results_filters";
import { answer_sheet_of, results_export_records, results_file_name, RESULTS_EXPORT_SHEET } from "./results_export";
import { summarise_results } from "./results_summary";
import { ResultsFilterCard } from "./ResultsFilterCard";
import { ResultsTable } from "./ResultsTable";
import { SummaryTiles } from "./SummaryTiles";
import { useExamResults } from "./use_exam_results";
import { export_rows_to_workbook } from "./workbook_export";
import { filter_by_qualification } from "@/exam/evaluation/evaluation_figures";
import { useReportEvaluations } from "@/exam/evaluation/use_report_evaluations";

/** Every stored exam result, filtered, summed up, exported, and each answer sheet made again on request. */
export function ExamResultsTab() {
  const action = useScreenAction();
  const { settings } = useSettings();
  const { rows, tests, counts, loading, reload } = useExamResults(action.setError);
  const [filters, set_filters] = useState<ResultFilters>(NO_FILTERS);
  // Several sheets may be in the making at once; each row shows its own.
  const [making, set_making] = useState<ReadonlySet<number>>(new Set());

  const [show_superseded, set_show_superseded] = useState(false);
  const evaluations = useReportEvaluations(rows, action, settings.organization_name);
  const { figures, qualification } = evaluations;
  // Tiles, export and answer sheets count current results only; superseded ones are listed only on request.
  const current = useMemo(() => current_results(rows), [rows]);
  const filtered = useMemo(
    () => filter_by_qualification(filter_results(current, filters), figures, qualification),
    [current, filters, figures, qualification],
  );
  const listed = useMemo(
    () => (show_superseded ? filter_by_qualification(filter_results(rows, filters), figures, qualification) : filtered),
    [show_superseded, rows, filters, figures, qualification, filtered],
  );
  const batches = useMemo(() => batch_choices(current, filters.test), [current, filters.test]);
  const seats = useMemo(() => seat_choices(rows), [rows]);
  const tiles = useMemo(() => summarise_results(filtered, filters.test, counts), [filtered, filters.test, counts]);

  function export_results() {
    void action.run(
      "export",
      async () => {
        const records = results_export_records(filtered, figures);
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
        batches={batches}
        seats={seats}
        loading={loading}
        canExport={filtered.length > 0 && action.running !== "export"}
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
          rows={listed}
          loading={loading}
          anyStored={(show_superseded ? rows : current).length > 0}
          making={making}
          onSaveSheet={(row) => void save_sheet(row)}
          evaluations={evaluations}
        />
      </Card>
      {evaluations.dialog}
    </div>
  );
}
