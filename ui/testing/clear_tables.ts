import { ALL_TABLES_IN_DELETE_ORDER } from "@/foundation/migrations";
import type { DatabaseHandle } from "@/platform/database";

const KEPT = new Set(["settings", "practice_master"]);

/** Empties everything the admin and candidates record, children before parents; settings and passages stay. */
export async function clear_recorded_data(db: DatabaseHandle): Promise<void> {
  for (const table of ALL_TABLES_IN_DELETE_ORDER) {
    if (!KEPT.has(table)) await db.execute(`DELETE FROM ${table}`);
  }
}
