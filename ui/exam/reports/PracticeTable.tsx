import type { PracticeResultRow } from "@/typing/practice/practice_data";
import { TableCell, TableHead, TableRow } from "@/kit/Table";
import { format_date_time } from "./date_format";
import { practice_time_text } from "./practice_history";
import { one_decimal } from "./results_summary";
import { ReportTable } from "./ReportTable";

const NUMBER_CELL = "text-right tabular-nums";

const HEADER = (
  <TableRow>
    <TableHead>Date</TableHead>
    <TableHead>Name</TableHead>
    <TableHead>Passage</TableHead>
    <TableHead>Language</TableHead>
    <TableHead>Time</TableHead>
    <TableHead className="text-right">Gross WPM</TableHead>
    <TableHead className="text-right">Net WPM</TableHead>
    <TableHead className="text-right">Accuracy</TableHead>
  </TableRow>
);

export function PracticeTable({ rows, loading }: { rows: readonly PracticeResultRow[]; loading: boolean }) {
  const message = loading ? "Loading…" : rows.length === 0 ? "No practice sessions yet." : null;
  return (
    <ReportTable
      header={HEADER}
      columnCount={8}
      rows={rows}
      rowHeight={37}
      message={message}
      loading={loading}
      holdHeightAs="practice-history"
      renderRow={(row) => (
        <TableRow key={row.id}>
          <TableCell className="text-xs">{format_date_time(row.completed_on)}</TableCell>
          <TableCell>{row.typist_name || "—"}</TableCell>
          <TableCell>{row.passage_title}</TableCell>
          <TableCell>{row.language}</TableCell>
          <TableCell className="tabular-nums">{practice_time_text(row)}</TableCell>
          <TableCell className={NUMBER_CELL}>{one_decimal(row.gross_wpm)}</TableCell>
          <TableCell className={`${NUMBER_CELL} font-semibold`}>{one_decimal(row.net_wpm)}</TableCell>
          <TableCell className={NUMBER_CELL}>{one_decimal(row.accuracy_percentage)}%</TableCell>
        </TableRow>
      )}
    />
  );
}
