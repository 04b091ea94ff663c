import { validate_candidate_password } from "@/foundation/passwords";
import { CANDIDATE_DETAIL_FIELDS, type CandidateDetails } from "@/setup/candidates/candidate_details";
import type { BatchWithTestRow } from "@/setup/candidates/candidate_records";
import { read_extra_minutes } from "@/setup/candidates/extra_minutes";
import { normalize_roll_number, validate_roll_number } from "@/setup/candidates/roll_numbers";
import type { BulkHeader } from "./bulk_columns";

export type BulkRowStatus = "pending" | "success" | "error";

/** One data row of the workbook as checked and shown in the preview. */
export interface BulkImportRow extends CandidateDetails {
  rowNum: number;
  test_name: string;
  batch_name: string;
  password: string;
  remark: string;
  /** The cell as read; an empty or missing cell is 0. */
  extra_minutes_text: string;
  /** 0 until the cell reads as whole minutes in range. */
  extra_minutes: number;
  test_id: number | null;
  batch_id: number | null;
  errors: string[];
  status: BulkRowStatus;
  statusMessage: string;
}

const BATCH_NUMBER = /^(?:batch\s*)?(\d+)$/i;

function same_name(a: string, b: string): boolean {
  return a.trim().toLowerCase() === b.toLowerCase();
}

/** The test's batch that a row's batch cell names: its position (1, "Batch 2", "batch2") or its name. */
export function find_batch_for_row(
  batches: readonly BatchWithTestRow[],
  test_cell: string,
  batch_cell: string,
): BatchWithTestRow | undefined {
  const of_test = batches
    .filter((batch) => same_name(batch.test_name ?? "", test_cell))
    .sort((a, b) => a.batch_id - b.batch_id);
  const number = BATCH_NUMBER.exec(batch_cell);
  if (number) {
    const position = Number(number[1]);
    return position >= 1 ? of_test[position - 1] : undefined;
  }
  return of_test.find((batch) => same_name(batch.batch_name ?? "", batch_cell));
}

const DIGITS_ONLY = /^\d+$/;

export const BULK_EXTRA_MINUTES_ERROR = "Extra Minutes must be a whole number from 0 to 60";

/** Checks every data row against the header and the stored tests; the messages come in a fixed order. */
export function validate_bulk_rows(
  data_rows: readonly (readonly string[])[],
  header: BulkHeader,
  batches: readonly BatchWithTestRow[],
): BulkImportRow[] {
  const seen = new Map<string, number>();
  return data_rows.map((cells, index) => {
    const cell = (key: string) => {
      const at = header.get(key);
      return at === undefined ? "" : (cells[at] ?? "").trim();
    };
    const details = Object.fromEntries(CANDIDATE_DETAIL_FIELDS.map((field) => [field, cell(field)]));
    const row: BulkImportRow = {
      ...(details as CandidateDetails),
      rowNum: index + 2,
      roll_number: normalize_roll_number(cell("roll_number")),
      test_name: cell("test_name"),
      batch_name: cell("batch"),
      password: cell("password"),
      remark: cell("remark"),
      extra_minutes_text: cell("extra_minutes"),
      extra_minutes: 0,
      test_id: null,
      batch_id: null,
      errors: [],
      status: "pending",
      statusMessage: "",
    };
    const errors = row.errors;
    const roll_error = validate_roll_number(row.roll_number);
    if (roll_error) errors.push(roll_error);
    if (!row.name_english) errors.push("Name (English) missing");
    if (!row.mobile_number) errors.push("Mobile missing");
    if (!row.password) errors.push("Password missing (4 digits, e.g. 5072)");
    else if (validate_candidate_password(row.password)) errors.push("Password must be exactly 4 digits");
    if (row.language !== "English" && row.language !== "Hindi") errors.push('Language must be "English" or "Hindi"');
    if (!row.test_name) errors.push("Test Name missing");
    if (!row.batch_name) errors.push("Batch missing (1, 2, 3…)");
    if (row.test_name) {
      const test_known = batches.some((batch) => same_name(batch.test_name ?? "", row.test_name));
      if (!test_known) {
        errors.push(`No test named "${row.test_name}". Create it first in Typing Test Details.`);
      } else if (row.batch_name) {
        const batch = find_batch_for_row(batches, row.test_name, row.batch_name);
        if (!batch) {
          errors.push(`Test "${row.test_name}" has no batch ${row.batch_name}`);
        } else {
          row.test_id = batch.test_id;
          row.batch_id = batch.batch_id;
          row.batch_name = DIGITS_ONLY.test(row.batch_name)
            ? `${row.batch_name} (${batch.batch_name})`
            : (batch.batch_name ?? "");
        }
      }
    }
    if (!roll_error && row.test_id !== null) {
      const pair = `${row.test_id}\u0000${row.roll_number}`;
      const earlier = seen.get(pair);
      if (earlier !== undefined) errors.push(`Roll number ${row.roll_number} repeats row ${earlier}`);
      else seen.set(pair, row.rowNum);
    }
    const extra = read_extra_minutes(row.extra_minutes_text);
    if ("minutes" in extra) row.extra_minutes = extra.minutes;
    else errors.push(BULK_EXTRA_MINUTES_ERROR);
    row.statusMessage = errors.join("; ");
    return row;
  });
}
