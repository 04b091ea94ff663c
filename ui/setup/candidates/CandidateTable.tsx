import { memo } from "react";
import { Button } from "@/kit/Button";
import { class_names } from "@/kit/class_names";
import { STICKY_FIRST_COLUMN, STICKY_SECOND_COLUMN } from "@/kit/sticky_columns";
import { Table, TableBody, TableCell, TableHead, TableHeader, TableRow } from "@/kit/Table";
import { useStandInTop } from "@/kit/use_stand_in_top";
import { VirtualTable, type RowWindow } from "@/kit/VirtualTable";
import type { CandidateListRow } from "./candidate_records";
import { ExamStatusSelect } from "./ExamStatusSelect";

const COLUMNS = [
  "Roll No.",
  "Name (English)",
  "Name (Hindi)",
  "Mobile",
  "Place",
  "Language",
  "Test",
  "Batch",
  "Remark",
  "Extra Min.",
  "Login",
  "Status",
  "Actions",
] as const;

const ROW_HEIGHT = 45;

const HEAD_CLASSES: Partial<Record<(typeof COLUMNS)[number], string>> = {
  "Roll No.": STICKY_FIRST_COLUMN,
  "Name (English)": STICKY_SECOND_COLUMN,
  "Extra Min.": "text-right",
  Actions: "text-right",
};

export interface CandidateTableProps {
  /** The candidate list, read a window at a time as it scrolls into view. */
  rows: RowWindow<CandidateListRow>;
  /** The list's first read is under way: nothing can be said of it yet. */
  loading: boolean;
  onRangeChange: (first: number, last: number) => void;
  onEdit: (row: CandidateListRow) => void;
  onDelete: (row: CandidateListRow) => void;
  onStatusChange: (row: CandidateListRow, status: string) => void;
}

const or_dash = (text: string | null) => (text === null || text === "" ? "—" : text);

// An unusually long text stays on one line, cut, and shows whole as the hover text.
function LongTextCell({ text, className }: { text: string | null; className?: string }) {
  return (
    <TableCell className={class_names("max-w-60 truncate", className)} title={text ?? undefined}>
      {text}
    </TableCell>
  );
}

/**
 * Every candidate with their assignment; only the rows in view are read and drawn. Memoised so that typing in the form above
 * does not draw the rows again.
 */
export const CandidateTable = memo(function CandidateTable({
  rows,
  loading,
  onRangeChange,
  onEdit,
  onDelete,
  onStatusChange,
}: CandidateTableProps) {
  const header = (
    <TableRow>
      {COLUMNS.map((column) => (
        <TableHead key={column} className={HEAD_CLASSES[column]}>
          {column}
        </TableHead>
      ))}
    </TableRow>
  );
  const stand_in = useStandInTop();
  if (rows.count === 0) {
    return (
      <Table ref={stand_in.ref}>
        <TableHeader>{header}</TableHeader>
        <TableBody>
          <TableRow>
            <TableCell colSpan={COLUMNS.length} className="py-6 text-center text-muted-foreground">
              {loading ? "Loading…" : "No candidates added yet."}
            </TableCell>
          </TableRow>
        </TableBody>
      </Table>
    );
  }
  return (
    <VirtualTable
      rows={rows}
      header={header}
      rowHeight={ROW_HEIGHT}
      onRangeChange={onRangeChange}
      // Read as the "Loading…" line last stood: its layout effect set it.
      startsAt={stand_in.top.current}
      renderRow={(row) => (
        <TableRow
          key={`${row.id}:${row.exam_id ?? ""}`}
          data-candidate-id={row.id}
          data-exam-id={row.exam_id ?? undefined}
        >
          <TableCell className={STICKY_FIRST_COLUMN}>
            {/* Only the digits are monospaced: the cell's line keeps the row's font, so they sit on its baseline. */}
            <span className="font-mono leading-none">{row.roll_number}</span>
          </TableCell>
          <LongTextCell text={row.name_english} className={class_names("font-medium", STICKY_SECOND_COLUMN)} />
          <LongTextCell text={row.name_hindi} />
          <LongTextCell text={row.mobile_number} />
          <LongTextCell text={row.place_name} />
          <TableCell>{row.language}</TableCell>
          <TableCell>{or_dash(row.test_name)}</TableCell>
          <TableCell>{or_dash(row.batch_name)}</TableCell>
          <TableCell className="max-w-40 truncate" title={row.remark ?? undefined}>
            {or_dash(row.remark)}
          </TableCell>
          <TableCell className="text-right tabular-nums">{row.extra_minutes ? `+${row.extra_minutes}` : "—"}</TableCell>
          <TableCell>
            {row.has_password === 1 ? (
              <span className="text-green-700">Password set</span>
            ) : (
              <span className="text-amber-700">No password</span>
            )}
          </TableCell>
          <TableCell>
            <ExamStatusSelect
              status={row.status}
              aria-label={`Status of ${row.roll_number}`}
              onChange={(status) => onStatusChange(row, status)}
            />
          </TableCell>
          <TableCell className="text-right">
            <div className="flex justify-end gap-2">
              <Button type="button" variant="outline" size="sm" onClick={() => onEdit(row)}>
                Edit
              </Button>
              <Button type="button" variant="destructive" size="sm" onClick={() => onDelete(row)}>
                Delete
              </Button>
            </div>
          </TableCell>
        </TableRow>
      )}
    />
  );
});
