import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

export interface WorkbookReading {
  sheets: string[];
  /** Each row's cells as openpyxl sees them: [data type, value]. */
  rows: [string, string | number | null][][];
  /** Column letter to stored width, for the columns given a width. */
  widths: Record<string, number>;
  /** The distinct cell types stored in the sheet's XML. */
  cell_kinds: string[];
  formulas: number;
}

export const READ_WORKBOOK_SCRIPT = join(__dirname, "read_workbook.py");
/** openpyxl comes from Debian (python3-openpyxl), so it is the system Python that has it. */
export const DEBIAN_PYTHON = "/usr/bin/python3";

/** Reads a workbook file with openpyxl, an independent reader. */
export function read_workbook_file(path: string): WorkbookReading {
  return JSON.parse(execFileSync(DEBIAN_PYTHON, [READ_WORKBOOK_SCRIPT, path]).toString()) as WorkbookReading;
}

export function read_workbook_bytes(bytes: Uint8Array): WorkbookReading {
  const folder = mkdtempSync(join(tmpdir(), "kesto-workbook-"));
  try {
    const path = join(folder, "book.xlsx");
    writeFileSync(path, bytes);
    return read_workbook_file(path);
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

/** The number of characters a stored width stands for: OOXML keeps 5 px of padding at SheetJS's 6 px per digit. */
export const width_in_characters = (width: number) => Math.round(((width * 6 - 5) / 6) * 100) / 100;
