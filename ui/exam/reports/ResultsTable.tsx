import { FileDownIcon } from "lucide-react";
import { WorkingIcon } from "@/kit/WorkingIcon";
import { Badge } from "@/kit/Badge";
import { Button } from "@/kit/Button";
import { STICKY_FIRST_COLUMN, STICKY_SECOND_COLUMN } from "@/kit/sticky_columns";
import { TableCell, TableHead, TableRow } from "@/kit/Table";
import type { RowWindow } from "@/kit/VirtualTable";
import { format_date_time } from "./date_format";
import type { ExamResultReportRow } from "./exam_results";
import { one_decimal } from "./results_summary";
import { seat_label } from "./results_filters";
import { ReportTable } from "./ReportTable";
import { PAUSE_COLUMN_COUNT, PauseCells, PauseHeads } from "./PauseCells";
import { EVALUATION_COLUMN_COUNT, EvaluationCells, EvaluationHeads } from "@/exam/evaluation/EvaluationCells";
import type { ReportEvaluations } from "@/exam/evaluation/use_report_evaluations";

const NUMBER_CELL = "text-right tabular-nums";

const HEADER = (
  <TableRow>
    <TableHead className={STICKY_FIRST_COLUMN}>Roll No.</TableHead>
    <TableHead className={STICKY_SECOND_COLUMN}>Name</TableHead>
    <TableHead>Test</TableHead>
    <TableHead>Batch</TableHead>
    <TableHead>Seat</TableHead>
    <TableHead>Language</TableHead>
    <TableHead className="text-right">Gross WPM</TableHead>
    <TableHead className="text-right">Net WPM</TableHead>
    <TableHead className="text-right">Accuracy</TableHead>
    <PauseHeads />
    <EvaluationHeads />
    <TableHead>Completed</TableHead>
    <TableHead className="text-right">Answer sheet</TableHead>
  </TableRow>
);

export interface ResultsTableProps {
  /** The listed results, read a window at a time as they come into view. */
  rows: RowWindow<ExamResultReportRow>;
  onRangeChange: (first: number, last: number) => void;
  loading: boolean;
  /** Whether any result is stored at all, filters aside. */
  anyStored: boolean;
  /** Result ids whose answer sheets are being made. */
  making: ReadonlySet<number>;
  onSaveSheet: (row: ExamResultReportRow) => void;
  evaluations: ReportEvaluations;
}

function table_message({ rows, loading, anyStored }: ResultsTableProps): string | null {
  if (loading) return "Loading…";
  if (rows.count > 0) return null;
  return anyStored ? "No results match these filters." : "No exams have been completed yet.";
}

export function ResultsTable(props: ResultsTableProps) {
  const { rows, onRangeChange, making, onSaveSheet, evaluations } = props;
  return (
    <ReportTable
      header={HEADER}
      columnCount={11 + PAUSE_COLUMN_COUNT + EVALUATION_COLUMN_COUNT}
      rows={rows}
      onRangeChange={onRangeChange}
      rowHeight={53}
      message={table_message(props)}
      loading={props.loading}
      holdHeightAs="exam-results"
      renderRow={(row) => {
        const busy = making.has(row.result_id);
        return (
          <TableRow key={row.result_id}>
            <TableCell className={STICKY_FIRST_COLUMN}>
              {/* Only the digits are monospaced: the cell's line keeps the row's font, so they sit on its baseline. */}
              <span className="font-mono leading-none">{row.roll_number}</span>
            </TableCell>
            <TableCell className={STICKY_SECOND_COLUMN}>
              <div className="font-medium">
                {row.name_english}
                {row.superseded === 1 && (
                  <Badge className="ml-2 bg-slate-200 text-slate-700" title="Set aside when the test was re-opened">
                    Superseded
                  </Badge>
                )}
              </div>
              <div className="text-xs text-muted-foreground">
                {row.place_name}
                {row.extra_minutes > 0 && <span className="text-amber-700"> · +{row.extra_minutes} min</span>}
              </div>
            </TableCell>
            <TableCell>{row.test_name ?? "—"}</TableCell>
            <TableCell>{row.batch_name ?? "—"}</TableCell>
            <TableCell title={row.seat_id ?? undefined}>{seat_label(row)}</TableCell>
            <TableCell>{row.language}</TableCell>
            <TableCell className={NUMBER_CELL}>{one_decimal(row.gross_wpm)}</TableCell>
            <TableCell className={`${NUMBER_CELL} font-semibold`}>{one_decimal(row.net_wpm)}</TableCell>
            <TableCell className={NUMBER_CELL}>{one_decimal(row.accuracy_percentage)}%</TableCell>
            <PauseCells pauseCount={row.pause_count} pausedSeconds={row.paused_seconds} />
            <EvaluationCells
              figures={row.evaluation ?? undefined}
              busy={evaluations.making.has(row.result_id)}
              onSaveSheet={() => evaluations.saveSheet(row)}
              onReevaluate={() => evaluations.askReevaluate(row)}
            />
            <TableCell className="text-xs">{format_date_time(row.completed_on)}</TableCell>
            <TableCell className="text-right">
              {row.superseded === 1 ? (
                <span className="text-muted-foreground">—</span>
              ) : (
                <Button
                  type="button"
                  variant="outline"
                  size="sm"
                  className="min-w-16"
                  disabled={busy}
                  title={
                    row.has_typed_text === 0
                      ? "Typed text was not stored for exams taken before this update"
                      : "Save PDF"
                  }
                  onClick={() => onSaveSheet(row)}
                >
                  {busy ? (
                    <WorkingIcon aria-label="Saving PDF" />
                  ) : (
                    <>
                      <FileDownIcon />
                      PDF
                    </>
                  )}
                </Button>
              )}
            </TableCell>
          </TableRow>
        );
      }}
    />
  );
}
