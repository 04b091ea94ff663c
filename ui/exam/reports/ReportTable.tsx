import type { ReactNode } from "react";
import { Table, TableBody, TableCell, TableHeader, TableRow } from "@/kit/Table";
import { useHeldHeight } from "@/kit/use_held_height";
import { useStandInTop } from "@/kit/use_stand_in_top";
import { VirtualTable, type RowWindow } from "@/kit/VirtualTable";

export interface ReportTableProps<T> {
  header: ReactNode;
  columnCount: number;
  rows: readonly T[] | RowWindow<T>;
  renderRow: (row: T) => ReactNode;
  /** Told which rows are in view, for rows read a window at a time. */
  onRangeChange?: (first: number, last: number) => void;
  rowHeight: number;
  /** Shown alone across every column instead of the rows (loading, nothing found). */
  message: string | null;
  /** Whether the message says the rows are on their way. */
  loading?: boolean;
  /** The table's name, under which the height it last stood at is kept, to hold while it loads again. */
  holdHeightAs?: string;
}

/** A report's table: only the rows in view are drawn, so long lists stay quick; or a single line of message. */
export function ReportTable<T>({
  header,
  columnCount,
  rows,
  renderRow,
  rowHeight,
  onRangeChange,
  message,
  loading = false,
  holdHeightAs,
}: ReportTableProps<T>) {
  const stand_in = useStandInTop();
  const held = useHeldHeight(holdHeightAs, loading && message !== null, message !== null);
  return (
    <div ref={held.ref} style={{ minHeight: held.minHeight }}>
      {message !== null ? (
        <Table ref={stand_in.ref}>
          <TableHeader>{header}</TableHeader>
          <TableBody>
            <TableRow>
              <TableCell colSpan={columnCount} className="py-8 text-center text-muted-foreground">
                {message}
              </TableCell>
            </TableRow>
          </TableBody>
        </Table>
      ) : (
        <VirtualTable
          rows={rows}
          header={header}
          renderRow={renderRow}
          rowHeight={rowHeight}
          onRangeChange={onRangeChange}
          // Read as the message last stood: its layout effect set it.
          startsAt={stand_in.top.current}
        />
      )}
    </div>
  );
}
