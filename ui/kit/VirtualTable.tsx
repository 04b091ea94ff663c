import { startTransition, useEffect, useLayoutEffect, useRef, useState, type ReactNode } from "react";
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
  /**
   * Where in the window the table's box will start, when known before it is drawn (where a message shown in its place
   * stood): the first rows are then those in sight from the first render, with no pass over an empty box to find them.
   */
  startsAt?: number;
  className?: string;
}

// The view of a test DOM, which has no layout and measures 0 × 0: a guess, so that rows show there too.
const FIRST_RECT = { width: 1024, height: 720 };

// Rows drawn beyond the view on either side, so a scroll finds them drawn.
const OVERSCAN = 12;

interface Rect {
  width: number;
  height: number;
}

/** The height of a length in `vh`, in pixels; none for another unit. */
function viewport_height_of(length: string): number {
  const match = /^(\d+(?:\.\d+)?)vh$/.exec(length);
  return match ? (window.innerHeight * Number(match[1])) / 100 : Infinity;
}

/** The part of the table's box that the window shows: nothing of it when it starts below the window's lower edge. */
function in_window(element: Element | null, rect: Rect): Rect {
  if (!element) return rect;
  const top = Math.max(0, element.getBoundingClientRect().top);
  return { width: rect.width, height: Math.max(0, Math.min(rect.height, window.innerHeight - top)) };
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
  startsAt,
  className,
}: VirtualTableProps<T>) {
  const scroller = useRef<HTMLDivElement>(null);
  const source = window_of(rows);
  // The first frame with rows draws only those the window shows, so a long list opens as quickly as a short one: the
  // table is drawn with one row, its place measured, and drawn again with the rows in sight before anything is
  // painted. The rest of its box and the rows around it follow once that frame is painted, in a render that gives
  // way to input.
  const [overscan, set_overscan] = useState(0);
  const any_rows = source.count > 0;
  useEffect(() => {
    if (overscan === OVERSCAN || !any_rows) return;
    return after_next_paint(() => startTransition(() => set_overscan(OVERSCAN)));
  }, [overscan, any_rows]);
  const in_sight_only = useRef(true);
  in_sight_only.current = overscan === 0;
  // The box as last measured, and where to report it once the whole box is drawn.
  const measured = useRef<{ rect: Rect; report: (rect: Rect) => void } | null>(null);
  // Before that render is painted: the rows the whole box shows then join the rows around it in the same frame,
  // rather than adding a frame of their own that repaints the table once more.
  useLayoutEffect(() => {
    if (overscan > 0) measured.current?.report(measured.current.rect);
  }, [overscan]);
  // Without a known start the first render draws no row, and the rows in sight follow once the box is measured.
  const [first_rect] = useState<Rect>(() => ({
    width: FIRST_RECT.width,
    height:
      startsAt === undefined
        ? 0
        : Math.max(0, Math.min(window.innerHeight - Math.max(0, startsAt), viewport_height_of(maxHeight))),
  }));
  const virtualizer = useVirtualizer({
    count: source.count,
    getScrollElement: () => scroller.current,
    estimateSize: () => rowHeight,
    overscan,
    initialRect: first_rect,
    observeElementRect: (instance, report) =>
      observeElementRect(instance, (seen) => {
        const rect = seen.width === 0 && seen.height === 0 ? FIRST_RECT : seen;
        measured.current = { rect, report };
        report(in_sight_only.current ? in_window(instance.scrollElement, rect) : rect);
      }),
  });
  const items = virtualizer.getVirtualItems();
  const before = items.length > 0 ? items[0].start : 0;
  // With no row drawn yet the box still takes its full height, so that it is measured as it will stand.
  const after = virtualizer.getTotalSize() - (items.length > 0 ? items[items.length - 1].end : 0);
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
