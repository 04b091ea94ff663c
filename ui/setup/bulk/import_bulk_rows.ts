import { candidate_details_of } from "@/setup/candidates/candidate_details";
import { add_candidate } from "@/setup/candidates/candidate_records";
import { error_text } from "@/platform/error_text";
import type { BulkImportRow } from "./validate_bulk_rows";

/**
 * Adds the valid rows one after another, so each roll-number check sees the rows added before it.
 * A failed row keeps its text and the import goes on. Returns the rows with their outcome.
 */
export async function import_bulk_rows(
  rows: readonly BulkImportRow[],
  on_progress: (done: number, total: number) => void = () => {},
): Promise<BulkImportRow[]> {
  const total = rows.filter((row) => row.errors.length === 0).length;
  let done = 0;
  const outcome: BulkImportRow[] = [];
  for (const row of rows) {
    if (row.errors.length > 0 || row.test_id === null || row.batch_id === null) {
      outcome.push(row);
      continue;
    }
    try {
      await add_candidate({
        ...candidate_details_of(row),
        test_id: row.test_id,
        batch_id: row.batch_id,
        password: row.password,
        remark: row.remark,
        extra_minutes: row.extra_minutes,
      });
      outcome.push({ ...row, status: "success" });
    } catch (failure) {
      outcome.push({ ...row, status: "error", statusMessage: error_text(failure) || "Failed to import" });
    }
    done += 1;
    on_progress(done, total);
  }
  return outcome;
}
