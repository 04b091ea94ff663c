import { candidate_details_of } from "@/setup/candidates/candidate_details";
import { checked_password } from "@/setup/candidates/candidate_records";
import { hash_passwords } from "@/foundation/passwords";
import { add_bulk_chunk } from "./add_bulk_chunk";
import type { BulkImportRow } from "./validate_bulk_rows";

/** First the passwords are hashed (slow by design, on the host's threads), then the rows are added. */
export type BulkImportStage = "hashing" | "adding";

// Rows added in one read and one transaction: few enough that the screen's count moves a few times a second.
const CHUNK_ROWS = 50;

function importable(row: BulkImportRow): row is BulkImportRow & { test_id: number; batch_id: number } {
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
 * Hashes the valid rows' passwords together, then adds the rows in runs, each stored whole or not at all, with the
 * outcome adding them one after another would give: each roll-number check sees the rows added before it. A failed
 * row keeps its text and the import goes on. Returns the rows with their outcome.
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

  const outcome: BulkImportRow[] = [...rows];
  const entries = rows.flatMap((row, at) => (importable(row) ? [{ row, at }] : []));
  let done = 0;
  for (let from = 0; from < entries.length; from += CHUNK_ROWS) {
    const chunk = entries.slice(from, from + CHUNK_ROWS);
    const results = await add_bulk_chunk(
      chunk.map(({ row }) => ({
        input: {
          ...candidate_details_of(row),
          test_id: row.test_id,
          batch_id: row.batch_id,
          password: row.password,
          remark: row.remark,
          extra_minutes: row.extra_minutes,
        },
        password_hash: hash_of.get(row),
      })),
    );
    chunk.forEach(({ row, at }, k) => {
      const message = results[k];
      outcome[at] =
        message === null ? { ...row, status: "success" } : { ...row, status: "error", statusMessage: message };
    });
    done += chunk.length;
    on_progress(done, total, "adding");
  }
  return outcome;
}
