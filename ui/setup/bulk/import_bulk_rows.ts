import { candidate_details_of } from "@/setup/candidates/candidate_details";
import { add_candidate, checked_password } from "@/setup/candidates/candidate_records";
import { hash_passwords } from "@/foundation/passwords";
import { error_text } from "@/platform/error_text";
import type { BulkImportRow } from "./validate_bulk_rows";

/** First the passwords are hashed (slow by design, on the host's threads), then the rows are added. */
export type BulkImportStage = "hashing" | "adding";

function importable(row: BulkImportRow): boolean {
  return row.errors.length === 0 && row.test_id !== null && row.batch_id !== null;
}

function password_of(row: BulkImportRow): string | null {
  try {
    return checked_password(row.password ?? "");
  } catch {
    return null;
  }
}

/**
 * Hashes the valid rows' passwords together, then adds the rows one after another, so each roll-number check sees
 * the rows added before it. A failed row keeps its text and the import goes on. Returns the rows with their outcome.
 */
export async function import_bulk_rows(
  rows: readonly BulkImportRow[],
  on_progress: (done: number, total: number, stage: BulkImportStage) => void = () => {},
): Promise<BulkImportRow[]> {
  const valid = rows.filter(importable);
  const total = valid.length;
  const passwords = valid.map(password_of);
  const hashable = passwords.filter((password): password is string => password !== null);
  const hashed = await hash_passwords(hashable, (done) => on_progress(done, total, "hashing"));
  const hash_of = new Map<BulkImportRow, string>();
  let next = 0;
  valid.forEach((row, i) => {
    if (passwords[i] !== null) hash_of.set(row, hashed[next++]);
  });

  let done = 0;
  const outcome: BulkImportRow[] = [];
  for (const row of rows) {
    if (!importable(row) || row.test_id === null || row.batch_id === null) {
      outcome.push(row);
      continue;
    }
    try {
      await add_candidate(
        {
          ...candidate_details_of(row),
          test_id: row.test_id,
          batch_id: row.batch_id,
          password: row.password,
          remark: row.remark,
          extra_minutes: row.extra_minutes,
        },
        hash_of.get(row),
      );
      outcome.push({ ...row, status: "success" });
    } catch (failure) {
      outcome.push({ ...row, status: "error", statusMessage: error_text(failure) || "Failed to import" });
    }
    done += 1;
    on_progress(done, total, "adding");
  }
  return outcome;
}
