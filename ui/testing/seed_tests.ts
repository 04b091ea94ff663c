import type { DatabaseHandle } from "@/platform/database";
import { clear_recorded_data } from "@/testing/clear_tables";

export interface SeededTest {
  test_id: number;
  batch_ids: number[];
}

/** A test with batches named "Batch 1"... from 09:00 to 10:00, written by plain SQL. */
export async function seed_test(db: DatabaseHandle, name: string, batch_count = 1): Promise<SeededTest> {
  const { lastInsertId: test_id } = await db.execute(
    "INSERT INTO test_master (test_name, test_date, duration_minutes) VALUES ($1, '2025-01-10', 10)",
    [name],
  );
  const batch_ids: number[] = [];
  for (let i = 1; i <= batch_count; i++) {
    const { lastInsertId } = await db.execute(
      "INSERT INTO test_batch (test_id, batch_name, batch_start_time, batch_end_time) VALUES ($1, $2, '09:00', '10:00')",
      [test_id, `Batch ${i}`],
    );
    batch_ids.push(lastInsertId);
  }
  return { test_id, batch_ids };
}

/** Empties the tests and everything recorded for candidates. */
export async function clear_candidates_and_tests(db: DatabaseHandle): Promise<void> {
  await clear_recorded_data(db);
}
