import { useCallback, useMemo, useRef, useState } from "react";
import type { RowWindow } from "./VirtualTable";

/** One window of rows as a reader gives it, with the number of rows in all at that moment. */
export interface RowPage<T> {
  total: number;
  rows: T[];
}

/** Reads `limit` rows from `offset` on, in the list's order. */
export type PageReader<T> = (offset: number, limit: number) => Promise<RowPage<T>>;

export interface PagedRows<T> {
  /** The rows read so far; a row of a window still on its way is undefined. */
  rows: RowWindow<T>;
  /**
   * Reads the windows now in view afresh and answers with a step that shows them all at once (in place of every
   * window read before), or does nothing when a later read has started meanwhile.
   */
  read: () => Promise<() => void>;
  /** For the table: fetches the windows of the rows in view that are not read yet. */
  onRangeChange: (first: number, last: number) => void;
}

interface Loaded<T> {
  total: number;
  pages: ReadonlyMap<number, T[]>;
}

const NOTHING_LOADED: Loaded<never> = { total: 0, pages: new Map() };

/** The windows that hold the rows from `first` to `last`. */
function pages_of(first: number, last: number, page_size: number): number[] {
  const pages: number[] = [];
  for (let page = Math.floor(first / page_size); page <= Math.floor(last / page_size); page++) pages.push(page);
  return pages;
}

/**
 * A long list read from the database a window at a time, as the table scrolls: opening costs only the rows in view,
 * whatever the list's length. A window that fails to arrive is reported to `on_error` and asked again when it comes
 * back into view.
 */
export function usePagedRows<T>(
  reader: PageReader<T>,
  on_error: (failure: unknown) => void,
  page_size = 100,
): PagedRows<T> {
  const [loaded, set_loaded] = useState<Loaded<T>>(NOTHING_LOADED);
  // Reads belong to a generation: a fresh read starts a new one, and windows of an older one are dropped.
  const generation = useRef(0);
  const range = useRef<[number, number]>([0, 0]);
  const asked = useRef(new Set<number>());

  const read = useCallback(async () => {
    const mine = ++generation.current;
    asked.current = new Set();
    const pages = pages_of(...range.current, page_size);
    const answers = await Promise.all(pages.map((page) => reader(page * page_size, page_size)));
    return () => {
      if (mine !== generation.current) return;
      pages.forEach((page) => asked.current.add(page));
      set_loaded({ total: answers[0].total, pages: new Map(pages.map((page, i) => [page, answers[i].rows])) });
    };
  }, [reader, page_size]);

  const onRangeChange = useCallback(
    (first: number, last: number) => {
      range.current = [first, last];
      const mine = generation.current;
      for (const page of pages_of(first, last, page_size)) {
        if (asked.current.has(page)) continue;
        asked.current.add(page);
        reader(page * page_size, page_size).then(
          ({ total, rows }) => {
            if (mine !== generation.current) return;
            set_loaded((current) => ({ total, pages: new Map(current.pages).set(page, rows) }));
          },
          (failure: unknown) => {
            if (mine !== generation.current) return;
            asked.current.delete(page);
            on_error(failure);
          },
        );
      }
    },
    [reader, page_size, on_error],
  );

  const rows = useMemo<RowWindow<T>>(
    () => ({
      count: loaded.total,
      at: (index) => loaded.pages.get(Math.floor(index / page_size))?.[index % page_size],
    }),
    [loaded, page_size],
  );

  return { rows, read, onRangeChange };
}
