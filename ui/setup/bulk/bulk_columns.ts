import { CANDIDATE_DETAIL_FIELDS } from "@/setup/candidates/candidate_details";

/** The header keys of a candidate workbook, as typed into its first row: the candidate's details by their names. */
export const BULK_REQUIRED_COLUMNS = [...CANDIDATE_DETAIL_FIELDS, "test_name", "batch", "password"] as const;

export const BULK_OPTIONAL_COLUMNS = ["remark", "extra_minutes"] as const;

export type BulkColumn = (typeof BULK_REQUIRED_COLUMNS)[number] | (typeof BULK_OPTIONAL_COLUMNS)[number];

/** Header texts that stand for another key. */
export const BULK_COLUMN_ALIASES: ReadonlyMap<string, BulkColumn> = new Map([
  ["batch_name", "batch"],
  ["extra minutes", "extra_minutes"],
]);

/** Header texts of the sample workbook where they differ from the key. */
export const BULK_SAMPLE_HEADERS: Readonly<Partial<Record<BulkColumn, string>>> = { extra_minutes: "Extra Minutes" };

/** The required columns' names in the missing-columns message. */
export const BULK_COLUMN_LABELS: Readonly<Record<(typeof BULK_REQUIRED_COLUMNS)[number], string>> = {
  roll_number: "Roll No.",
  name_english: "Name (English)",
  name_hindi: "Name (Hindi)",
  mobile_number: "Mobile",
  place_name: "Place",
  language: "Language",
  test_name: "Test Name",
  batch: "Batch (1, 2, 3…)",
  password: "Password (4 digits)",
};

/** Where each key stands in the header; the leftmost cell wins when a key repeats. */
export type BulkHeader = ReadonlyMap<string, number>;

export function read_bulk_header(cells: readonly string[]): BulkHeader {
  const header = new Map<string, number>();
  cells.forEach((cell, index) => {
    const text = cell.trim().toLowerCase();
    const key = BULK_COLUMN_ALIASES.get(text) ?? text;
    if (!header.has(key)) header.set(key, index);
  });
  return header;
}

/** The labels of the required columns the header lacks, in column order. */
export function missing_bulk_columns(header: BulkHeader): string[] {
  return BULK_REQUIRED_COLUMNS.filter((key) => !header.has(key)).map((key) => BULK_COLUMN_LABELS[key]);
}
