import { startTransition, useEffect, useRef, useState, type ReactNode } from "react";
import { observeElementRect, useVirtualizer } from "@tanstack/react-virtual";
import { after_next_paint } from "./after_next_paint";
import { class_names } from "./class_names";
import { TableBody, TableHeader } from "./Table";

/** Rows read a window at a time: how many there are, and each one once its window has arrived. */
export interface RowWindow<T> {
  count: number;
  at: (index: number) => T | undefined;
}

export interface VirtualTableProps<T> {
  /** Every row, or a window onto rows that arrive as they come into view. */
  rows: readonly T[] | RowWindow<T>;
  /** The header row (a `TableRow` of `TableHead`s); it stays in view while the body scrolls. */
  header: ReactNode;
  /** One `TableRow` with a key for a row. */
  renderRow: (row: T, index: number) => ReactNode;
  /** The usual height of a row in pixels; rows may differ, they are measured once drawn. */
  rowHeight: number;
  /** Told which rows are in view (overscan included), so a window can fetch them. */
  onRangeChange?: (first: number, last: number) => void;
  /** The tallest the table may grow before its body scrolls, as a CSS length. */
  maxHeight?: string;
  className?: string;
}

// A guess of the view before it is measured, so the first paint (and a test without layout) shows rows.
const FIRST_RECT = { width: 1024, height: 720 };

// Rows drawn beyond the view on either side, so a scroll finds them drawn.
const OVERSCAN = 12;

// A CSS length's unit in pixels: of the window's height, the root's font size, or as it stands.
const UNIT_PIXELS: Record<string, () => number> = {
  vh: () => window.innerHeight / 100,
  rem: () => parseFloat(getComputedStyle(document.documentElement).fontSize),
  px: () => 1,
};

/**
 * The view before it is measured: the table's height cap (in vh, rem or px), so the first frame draws the rows that
 * will be in view and no second one follows the measurement.
 */
function first_rect(max_height: string): { width: number; height: number } {
  const length = /^(\d+(?:\.\d+)?)(vh|rem|px)$/.exec(max_height);
  if (!length || typeof window === "undefined") return FIRST_RECT;
  const height = Number(length[1]) * UNIT_PIXELS[length[2]]();
  return height > 0 ? { width: FIRST_RECT.width, height } : FIRST_RECT;
}

const window_of = <T,>(rows: readonly T[] | RowWindow<T>): RowWindow<T> =>
  "at" in rows && !Array.isArray(rows)
    ? (rows as RowWindow<T>)
    : { count: rows.length, at: (index) => (rows as readonly T[])[index] };

/** A table that draws only the rows in view, so thousands of rows open and filter without a pause. */
export function VirtualTable<T>({
  rows,
  header,
  renderRow,
  rowHeight,
  onRangeChange,
  maxHeight = "70vh",
  className,
}: VirtualTableProps<T>) {
  const scroller = useRef<HTMLDivElement>(null);
  const source = window_of(rows);
  // The first frame with rows draws only those in view, so a long list opens as quickly as a short one; the rows
  // around them follow once that frame is painted, in a render that gives way to input.
  const [overscan, set_overscan] = useState(0);
  const any_rows = source.count > 0;
  useEffect(() => {
    if (overscan === OVERSCAN || !any_rows) return;
    return after_next_paint(() => startTransition(() => set_overscan(OVERSCAN)));
  }, [overscan, any_rows]);
  const [initial_rect] = useState(() => first_rect(maxHeight));
  const virtualizer = useVirtualizer({
    count: source.count,
    getScrollElement: () => scroller.current,
    estimateSize: () => rowHeight,
    overscan,
    initialRect: initial_rect,
    // A view without layout (a test DOM) measures 0 × 0 and would draw no rows at all: keep the guess there.
    observeElementRect: (instance, report) =>
      observeElementRect(instance, (rect) => report(rect.width === 0 && rect.height === 0 ? FIRST_RECT : rect)),
  });
  const items = virtualizer.getVirtualItems();
  const before = items.length > 0 ? items[0].start : 0;
  const after = items.length > 0 ? virtualizer.getTotalSize() - items[items.length - 1].end : 0;
  const first = items.length > 0 ? items[0].index : 0;
  const last = items.length > 0 ? items[items.length - 1].index : -1;

  useEffect(() => {
    if (last >= first) onRangeChange?.(first, last);
  }, [first, last, onRangeChange]);

  return (
    <div ref={scroller} data-slot="table-container" className="relative w-full overflow-auto" style={{ maxHeight }}>
      <table data-slot="table" className={class_names("w-full caption-bottom text-sm", className)}>
        <TableHeader className="sticky top-0 z-10 bg-card shadow-[inset_0_-1px_0] shadow-border">{header}</TableHeader>
        <TableBody>
          {before > 0 && <tr aria-hidden style={{ height: before }} />}
          {items.map((item) => {
            const row = source.at(item.index);
            // A row whose window is still on its way keeps its place, empty, until it arrives.
            return row === undefined ? (
              <tr key={`pending-${item.index}`} aria-hidden data-pending-row style={{ height: rowHeight }} />
            ) : (
              renderRow(row, item.index)
            );
          })}
          {after > 0 && <tr aria-hidden style={{ height: after }} />}
        </TableBody>
      </table>
    </div>
  );
}
