import { read, utils } from "@e965/xlsx";

// Only real workbooks are opened: a zip package (.xlsx) or a compound file (.xls, also a password-protected
// .xlsx). The reader would otherwise take any text file, such as a CSV renamed to .xlsx, as a sheet.
const WORKBOOK_SIGNATURES: readonly (readonly number[])[] = [
  [0x50, 0x4b, 0x03, 0x04],
  [0xd0, 0xcf, 0x11, 0xe0, 0xa1, 0xb1, 0x1a, 0xe1],
];

function is_workbook_container(bytes: Uint8Array): boolean {
  return WORKBOOK_SIGNATURES.some((mark) => mark.every((byte, i) => bytes[i] === byte));
}

function cell_text(value: unknown): string {
  if (value === null || value === undefined) return "";
  return String(value).trim();
}

/**
 * The first sheet's used range as rows of trimmed texts, rows with only empty cells dropped.
 * Throws when the bytes are not a workbook.
 */
export function read_first_sheet_rows(bytes: Uint8Array): string[][] {
  if (!is_workbook_container(bytes)) throw new Error("not a workbook");
  const workbook = read(bytes, { type: "array", dense: true, cellHTML: false, cellFormula: false });
  const first = workbook.SheetNames[0];
  const sheet = first === undefined ? undefined : workbook.Sheets[first];
  if (!sheet) return [];
  const raw = utils.sheet_to_json<unknown[]>(sheet, { header: 1, raw: true, defval: "", blankrows: false });
  return raw.map((row) => Array.from(row, cell_text)).filter((row) => row.some((cell) => cell !== ""));
}
