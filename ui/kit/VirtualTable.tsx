import { useRef, type ReactNode } from "react";
import { observeElementRect, useVirtualizer } from "@tanstack/react-virtual";
import { class_names } from "./class_names";
import { TableBody, TableHeader } from "./Table";

export interface VirtualTableProps<T> {
  rows: readonly T[];
  /** The header row (a `TableRow` of `TableHead`s); it stays in view while the body scrolls. */
  header: ReactNode;
  /** One `TableRow` with a key for a row. */
  renderRow: (row: T, index: number) => ReactNode;
  /** The usual height of a row in pixels; rows may differ, they are measured once drawn. */
  rowHeight: number;
  /** The tallest the table may grow before its body scrolls, as a CSS length. */
  maxHeight?: string;
  className?: string;
}

// A guess of the view before it is measured, so the first paint (and a test without layout) shows rows.
const FIRST_RECT = { width: 1024, height: 720 };

/** A table that draws only the rows in view, so thousands of rows open and filter without a pause. */
export function VirtualTable<T>({
  rows,
  header,
  renderRow,
  rowHeight,
  maxHeight = "70vh",
  className,
}: VirtualTableProps<T>) {
  const scroller = useRef<HTMLDivElement>(null);
  const virtualizer = useVirtualizer({
    count: rows.length,
    getScrollElement: () => scroller.current,
    estimateSize: () => rowHeight,
    overscan: 12,
    initialRect: FIRST_RECT,
    // A view without layout (a test DOM) measures 0 × 0 and would draw no rows at all: keep the guess there.
    observeElementRect: (instance, report) =>
      observeElementRect(instance, (rect) => report(rect.width === 0 && rect.height === 0 ? FIRST_RECT : rect)),
  });
  const items = virtualizer.getVirtualItems();
  const before = items.length > 0 ? items[0].start : 0;
  const after = items.length > 0 ? virtualizer.getTotalSize() - items[items.length - 1].end : 0;

  return (
    <div ref={scroller} data-slot="table-container" className="relative w-full overflow-auto" style={{ maxHeight }}>
      <table data-slot="table" className={class_names("w-full caption-bottom text-sm", className)}>
        <TableHeader className="sticky top-0 z-10 bg-card shadow-[inset_0_-1px_0] shadow-border">{header}</TableHeader>
        <TableBody>
          {before > 0 && <tr aria-hidden style={{ height: before }} />}
          {items.map((item) => renderRow(rows[item.index], item.index))}
          {after > 0 && <tr aria-hidden style={{ height: after }} />}
        </TableBody>
      </table>
    </div>
  );
}
