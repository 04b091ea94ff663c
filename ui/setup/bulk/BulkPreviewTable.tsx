import { memo } from "react";
import { CircleAlertIcon, CircleCheckIcon, CircleXIcon } from "lucide-react";
import { class_names } from "@/kit/class_names";
import { TableCell, TableHead, TableRow } from "@/kit/Table";
import { VirtualTable } from "@/kit/VirtualTable";
import type { BulkImportRow } from "./validate_bulk_rows";

const COLUMNS = [
  "#",
  "Roll No.",
  "Name (English)",
  "Name (Hindi)",
  "Mobile",
  "Place",
  "Language",
  "Test",
  "Batch",
  "Extra Min.",
  "Status",
];

// Every row is one line of this height, a long list of errors cut with its whole text on hover: the table knows each
// row's place before drawing it, so the first scroll to the end reaches the last row.
const ROW_HEIGHT = 37;

function row_look(row: BulkImportRow): { background: string; status: React.ReactNode } {
  if (row.status === "success") {
    return {
      background: "bg-green-50",
      status: (
        <span className="flex items-center gap-1 text-green-700">
          <CircleCheckIcon className="size-4" aria-hidden />
          Imported
        </span>
      ),
    };
  }
  if (row.status === "error") {
    return {
      background: "bg-orange-50",
      status: (
        <span className="flex items-center gap-1 text-orange-700">
          <CircleAlertIcon className="size-4 shrink-0" aria-hidden />
          <span className="truncate">{row.statusMessage}</span>
        </span>
      ),
    };
  }
  if (row.errors.length > 0) {
    return {
      background: "bg-red-50",
      status: (
        <span className="flex items-center gap-1 text-red-700">
          <CircleXIcon className="size-4 shrink-0" aria-hidden />
          <span className="truncate">{row.statusMessage}</span>
        </span>
      ),
    };
  }
  return { background: "", status: <span className="text-muted-foreground">Ready</span> };
}

function Value({ text, required }: { text: string; required?: boolean }) {
  if (text) return <>{text}</>;
  return <span className={required ? "text-red-600" : undefined}>—</span>;
}

const PreviewRow = memo(function PreviewRow({ row }: { row: BulkImportRow }) {
  const { background, status } = row_look(row);
  return (
    <TableRow className={class_names(background)} style={{ height: ROW_HEIGHT }} data-row={row.rowNum}>
      <TableCell className="text-xs text-muted-foreground">{row.rowNum}</TableCell>
      <TableCell>
        <Value text={row.roll_number} required />
      </TableCell>
      <TableCell className="max-w-56 truncate" title={row.name_english}>
        <Value text={row.name_english} required />
      </TableCell>
      <TableCell className="max-w-56 truncate" title={row.name_hindi}>
        <Value text={row.name_hindi} />
      </TableCell>
      <TableCell>
        <Value text={row.mobile_number} required />
      </TableCell>
      <TableCell className="max-w-40 truncate" title={row.place_name}>
        <Value text={row.place_name} />
      </TableCell>
      <TableCell>
        <Value text={row.language} required />
      </TableCell>
      <TableCell className="max-w-48 truncate" title={row.test_name}>
        <Value text={row.test_name} required />
      </TableCell>
      <TableCell>
        <Value text={row.batch_name} required />
      </TableCell>
      <TableCell className="tabular-nums">{row.extra_minutes_text || "0"}</TableCell>
      <TableCell className="max-w-md" title={row.statusMessage || undefined}>
        {status}
      </TableCell>
    </TableRow>
  );
});

/** The checked rows of a workbook with their state; only the rows in view are drawn. */
export function BulkPreviewTable({ rows }: { rows: readonly BulkImportRow[] }) {
  return (
    <VirtualTable
      rows={rows}
      rowHeight={ROW_HEIGHT}
      header={
        <TableRow>
          {COLUMNS.map((column) => (
            <TableHead key={column}>{column}</TableHead>
          ))}
        </TableRow>
      }
      renderRow={(row) => <PreviewRow key={row.rowNum} row={row} />}
    />
  );
}
