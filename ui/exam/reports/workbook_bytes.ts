import { utils, write, type CellObject, type ColInfo, type WorkSheet } from "@e965/xlsx";
import type { ExportRecord, ExportValue } from "./workbook_export";

const SHEET_NAME_LIMIT = 31;
const WIDTH_PADDING = 2;
const WIDTH_LIMIT = 40;

function cell_of(value: ExportValue | undefined): CellObject {
  if (typeof value === "number") return { t: "n", v: value };
  // A text cell is only ever a text: "=1+1" stays those four characters and never becomes a formula.
  return { t: "s", v: value ?? "" };
}

/** Each column's width in characters: its longest text, header included, plus padding, capped. */
export function column_widths(records: readonly ExportRecord[]): ColInfo[] {
  if (records.length === 0) return [];
  return Object.keys(records[0]).map((header) => {
    const longest = records.reduce(
      (most, record) => Math.max(most, String(record[header] ?? "").length),
      header.length,
    );
    return { wch: Math.min(longest + WIDTH_PADDING, WIDTH_LIMIT) };
  });
}

function sheet_of(records: readonly ExportRecord[]): WorkSheet {
  const headers = [...new Set(records.flatMap((record) => Object.keys(record)))];
  const rows: CellObject[][] = [
    headers.map((header) => cell_of(header)),
    ...records.map((record) => headers.map((header) => cell_of(record[header]))),
  ];
  const sheet = utils.aoa_to_sheet(rows);
  if (records.length > 0) sheet["!cols"] = column_widths(records);
  return sheet;
}

/** The records as the bytes of a one-sheet .xlsx workbook. */
export function workbook_bytes(records: readonly ExportRecord[], sheet_name: string): Uint8Array {
  const book = utils.book_new();
  utils.book_append_sheet(book, sheet_of(records), sheet_name.slice(0, SHEET_NAME_LIMIT));
  // Shared strings store every text as a plain string cell; inline ones would be written as formula results.
  const bytes: ArrayBuffer = write(book, { type: "array", bookType: "xlsx", bookSST: true, compression: true });
  return new Uint8Array(bytes);
}
