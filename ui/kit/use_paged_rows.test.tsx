// @vitest-environment jsdom
import { afterEach, describe, expect, it } from "vitest";
import { act, cleanup, renderHook } from "@testing-library/react";
import { usePagedRows, type RowPage } from "./use_paged_rows";

afterEach(cleanup);

/** A list whose windows answer only when the test lets them, each with the list as it was when asked. */
function held_list(initial: string[]) {
  let list = initial;
  const asked: Array<{ offset: number; limit: number; answer: () => void }> = [];
  return {
    asked,
    change: (next: string[]) => (list = next),
    reader: (offset: number, limit: number) =>
      new Promise<RowPage<string>>((resolve) => {
        const rows = list.slice(offset, offset + limit);
        const total = list.length;
        asked.push({ offset, limit, answer: () => resolve({ total, rows }) });
      }),
  };
}

const names = (prefix: string, count: number) => Array.from({ length: count }, (_, i) => `${prefix}${i}`);

describe("usePagedRows", () => {
  it("reads the windows in view, and a window of an older read never replaces a newer one", async () => {
    const list = held_list(names("old", 250));
    const failures: unknown[] = [];
    const { result } = renderHook(() => usePagedRows(list.reader, (failure) => failures.push(failure), 100));

    let show!: () => void;
    const first = result.current.read().then((step) => (show = step));
    list.asked[0].answer();
    await act(() => first);
    act(() => show());
    expect(result.current.rows.count).toBe(250);
    expect(result.current.rows.at(0)).toBe("old0");
    expect(result.current.rows.at(120)).toBeUndefined();

    // Scrolling to rows 180-230 asks for windows 1 and 2 only; window 0 is read already.
    act(() => result.current.onRangeChange(180, 230));
    expect(list.asked.slice(1).map(({ offset }) => offset)).toEqual([100, 200]);
    const [, late_window, window_two] = list.asked;

    // The list changes and is read again while window 1 of the old read is still on its way.
    list.change(names("new", 240));
    const second = result.current.read().then((step) => (show = step));
    expect(list.asked.slice(3).map(({ offset }) => offset)).toEqual([100, 200]);
    list.asked[3].answer();
    list.asked[4].answer();
    await act(() => second);
    act(() => show());
    await act(async () => {
      late_window.answer();
      window_two.answer();
    });
    expect(result.current.rows.count).toBe(240);
    expect(result.current.rows.at(180)).toBe("new180");
    expect(result.current.rows.at(230)).toBe("new230");
    // Only the windows of the fresh read are kept: the rest are read again when they come into view.
    expect(result.current.rows.at(0)).toBeUndefined();
    expect(failures).toEqual([]);
  });

  it("reports a window that failed and asks for it again when it comes back into view", async () => {
    const failures: unknown[] = [];
    let calls = 0;
    const reader = async (offset: number, limit: number): Promise<RowPage<number>> => {
      calls += 1;
      if (calls === 1) throw new Error("disk I/O error");
      return { total: 500, rows: Array.from({ length: limit }, (_, i) => offset + i) };
    };
    const { result } = renderHook(() => usePagedRows(reader, (failure) => failures.push(failure), 100));
    await act(async () => result.current.onRangeChange(300, 320));
    expect(failures.map(String)).toEqual(["Error: disk I/O error"]);
    expect(result.current.rows.at(310)).toBeUndefined();
    await act(async () => result.current.onRangeChange(301, 321));
    expect(result.current.rows.at(310)).toBe(310);
    expect(result.current.rows.count).toBe(500);
  });
});
