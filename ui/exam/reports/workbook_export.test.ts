import { describe, expect, it } from "vitest";
import { read_workbook_bytes, width_in_characters } from "@/testing/read_workbook";
import type { ExportRecord } from "./workbook_export";
import { column_widths, workbook_bytes } from "./workbook_bytes";

const LONGEST_TEXT = "क".repeat(32767);

describe("workbook_bytes read back by openpyxl", () => {
  it("writes the header row in order, numbers as numbers and every text as a plain string", () => {
    const records: ExportRecord[] = [
      { Name: "=1+1", Passage: "@SUM(A1)", "Net WPM": 41.5, Remark: "+cmd" },
      { Name: "-2+3", Passage: "राम की कहानी", "Net WPM": 0, Remark: LONGEST_TEXT },
    ];
    const book = read_workbook_bytes(workbook_bytes(records, "Practice"));
    expect(book.sheets).toEqual(["Practice"]);
    expect(book.rows).toEqual([
      [
        ["s", "Name"],
        ["s", "Passage"],
        ["s", "Net WPM"],
        ["s", "Remark"],
      ],
      [
        ["s", "=1+1"],
        ["s", "@SUM(A1)"],
        ["n", 41.5],
        ["s", "+cmd"],
      ],
      [
        ["s", "-2+3"],
        ["s", "राम की कहानी"],
        ["n", 0],
        ["s", LONGEST_TEXT],
      ],
    ]);
    expect(book.cell_kinds).toEqual(["n", "s"]);
    expect(book.formulas).toBe(0);
  });

  it("sizes each column by its longest text plus 2, at most 40", () => {
    const records: ExportRecord[] = [
      { "Accuracy %": 98.25, Passage: "P".repeat(60), Roll: "7" },
      { "Accuracy %": 100, Passage: "short", Roll: "" },
    ];
    const book = read_workbook_bytes(workbook_bytes(records, "Results"));
    const widths = Object.fromEntries(
      Object.entries(book.widths).map(([column, width]) => [column, width_in_characters(width)]),
    );
    expect(widths).toEqual({ A: 12, B: 40, C: 6 });
  });

  it("cuts the sheet name to 31 characters and writes a header-less empty sheet for no records", () => {
    const book = read_workbook_bytes(workbook_bytes([], "A sheet name that runs past thirty-one"));
    expect(book.sheets).toEqual(["A sheet name that runs past thi"]);
    expect(book.rows).toEqual([]);
    expect(book.widths).toEqual({});
  });

  it("refuses a text longer than a cell can hold", () => {
    expect(() => workbook_bytes([{ Title: `${LONGEST_TEXT}x` }], "Practice")).toThrow(/32767/);
  });
});

describe("column_widths", () => {
  it.each<[string, ExportRecord[], number[]]>([
    ["the header when values are shorter", [{ "Accuracy %": 5 }], [12]],
    ["a missing value as empty", [{ A: "abc" }, { B: 1 } as ExportRecord], [5]],
    ["code units of Devanagari", [{ N: "राम" }], [5]],
    ["no records", [], []],
  ])("counts %s", (_, records, widths) => {
    expect(column_widths(records).map((column) => column.wch)).toEqual(widths);
  });
});
