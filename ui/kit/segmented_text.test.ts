import { describe, expect, it } from "vitest";
import { DATE_SIZES, is_date_text, is_time_text, shape_segmented_text, TIME_SIZES } from "./segmented_text";

describe("shape_segmented_text", () => {
  it.each([
    ["", ""],
    ["2026", "2026"],
    ["20260", "2026-0"],
    ["20260314", "2026-03-14"],
    ["2026-03-14", "2026-03-14"],
    ["2026-", "2026-"],
    ["2026-3-14", "2026-03-14"],
    ["2026031499", "2026-03-14"],
    ["2026/03/14", "2026-03-14"],
    ["-2026", "2026"],
    ["2026--03", "2026-03"],
    [" 2026 03 14 ", "2026-03-14"],
  ])("date %j shows %j", (typed, shown) => {
    expect(shape_segmented_text(typed, DATE_SIZES, "-")).toBe(shown);
  });

  it.each([
    ["0930", "09:30"],
    ["093", "09:3"],
    ["9:30", "09:30"],
    ["09:", "09:"],
    ["17:45", "17:45"],
    ["1745pm", "17:45"],
    ["09:3:0", "09:30"],
  ])("time %j shows %j", (typed, shown) => {
    expect(shape_segmented_text(typed, TIME_SIZES, ":")).toBe(shown);
  });
});

describe("complete values", () => {
  it.each([
    ["2026-03-14", true],
    ["2024-02-29", true],
    ["2026-02-29", false],
    ["2026-13-01", false],
    ["2026-00-10", false],
    ["2026-04-31", false],
    ["0000-01-01", false],
    ["2026-3-14", false],
    ["2026-03", false],
  ])("date %j: %s", (text, ok) => {
    expect(is_date_text(text)).toBe(ok);
  });

  it.each([
    ["00:00", true],
    ["09:30", true],
    ["23:59", true],
    ["24:00", false],
    ["12:60", false],
    ["9:30", false],
    ["09:3", false],
  ])("time %j: %s", (text, ok) => {
    expect(is_time_text(text)).toBe(ok);
  });
});
