import type { DatabaseHandle } from "@/platform/database";
import { column_exists } from "./migrations";
import { TEST_KEYBOARD_COLUMNS } from "./schema";

/** Tests choose how Hindi is typed; every test stored before keeps the legacy font's keys. */
export async function migrate_to_v9(db: DatabaseHandle): Promise<void> {
  for (const definition of TEST_KEYBOARD_COLUMNS) {
    const column = definition.split(" ")[0];
    if (!(await column_exists(db, "test_master", column))) {
      await db.execute(`ALTER TABLE test_master ADD COLUMN ${definition}`);
    }
  }
  await db.execute("UPDATE test_master SET hindi_keyboard = 'legacy' WHERE hindi_keyboard IS NULL");
}
