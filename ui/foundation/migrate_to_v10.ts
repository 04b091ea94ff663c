import type { DatabaseHandle } from "@/platform/database";
import { column_exists } from "./migrations";
import { CENTRE_TABLES, REVISED_TABLES, SEAT_STAMPED_TABLES, TRAVELLING_TABLES } from "./schema";

/** A random 128-bit id as 32 lower-case hexadecimal digits, made by SQLite itself. */
export const NEW_GLOBAL_ID = "lower(hex(randomblob(16)))";

const THIS_SEAT = "(SELECT seat_id FROM seat_identity LIMIT 1)";

/** The text a submit gets for an attempt that has moved to another seat. */
export const MOVED_SESSION_TEXT = "This exam has moved to another seat and cannot be submitted here.";

/**
 * Rows that travel between seats get a global id (existing rows too), results and sessions name the seat that made
 * them, and changing rows count their revisions, so a merge can tell the newer copy. Triggers stamp new rows, so
 * every insert path of the program is covered without naming the columns. Every statement can repeat.
 */
export async function migrate_to_v10(db: DatabaseHandle): Promise<void> {
  await ensure_seat_row(db);
  for (const table of TRAVELLING_TABLES) await add_global_id(db, table);
  for (const table of SEAT_STAMPED_TABLES) {
    await add_column(db, table, "seat_id TEXT");
    await db.execute(`UPDATE ${table} SET seat_id = ${THIS_SEAT} WHERE seat_id IS NULL`);
  }
  for (const table of CENTRE_TABLES) await add_column(db, table, "centre_seat_id TEXT");
  await add_column(db, "exam_session", "moved_at TEXT");
  for (const table of REVISED_TABLES) await add_revision(db, table);
  for (const table of TRAVELLING_TABLES) await stamp_new_rows(db, table);
  await db.execute(
    "CREATE TRIGGER IF NOT EXISTS result_of_moved_session BEFORE INSERT ON result " +
      "WHEN NEW.superseded_on IS NULL AND EXISTS " +
      "(SELECT 1 FROM exam_session s WHERE s.id = NEW.session_id AND s.moved_at IS NOT NULL) " +
      `BEGIN SELECT RAISE(ABORT, '${MOVED_SESSION_TEXT}'); END`,
  );
}

/** The seat record, made once: its id is random, so every data folder is a seat of its own. */
export async function ensure_seat_row(db: DatabaseHandle): Promise<void> {
  await db.execute(
    `INSERT INTO seat_identity (seat_id, created_at) SELECT ${NEW_GLOBAL_ID}, $1 ` +
      "WHERE NOT EXISTS (SELECT 1 FROM seat_identity)",
    [new Date().toISOString()],
  );
}

async function add_column(db: DatabaseHandle, table: string, definition: string): Promise<void> {
  if (!(await column_exists(db, table, definition.split(" ")[0]))) {
    await db.execute(`ALTER TABLE ${table} ADD COLUMN ${definition}`);
  }
}

async function add_global_id(db: DatabaseHandle, table: string): Promise<void> {
  await add_column(db, table, "global_id TEXT");
  await db.execute(`UPDATE ${table} SET global_id = ${NEW_GLOBAL_ID} WHERE global_id IS NULL`);
  await db.execute(`CREATE UNIQUE INDEX IF NOT EXISTS ${table}_global_id ON ${table} (global_id)`);
}

async function add_revision(db: DatabaseHandle, table: string): Promise<void> {
  await add_column(db, table, "revision INTEGER NOT NULL DEFAULT 1");
  // A change made here raises the revision; a merge that writes a revision of its own, and the stamping of a new
  // row (its global id still empty before), leave it as written.
  await db.execute(
    `CREATE TRIGGER IF NOT EXISTS ${table}_revision AFTER UPDATE ON ${table} ` +
      "WHEN NEW.revision IS OLD.revision AND OLD.global_id IS NOT NULL " +
      `BEGIN UPDATE ${table} SET revision = OLD.revision + 1 WHERE rowid = NEW.rowid; END`,
  );
}

async function stamp_new_rows(db: DatabaseHandle, table: string): Promise<void> {
  const seat_stamped = SEAT_STAMPED_TABLES.includes(table);
  const when = seat_stamped ? "NEW.global_id IS NULL OR NEW.seat_id IS NULL" : "NEW.global_id IS NULL";
  const set = seat_stamped
    ? `global_id = coalesce(global_id, ${NEW_GLOBAL_ID}), seat_id = coalesce(seat_id, ${THIS_SEAT})`
    : `global_id = ${NEW_GLOBAL_ID}`;
  await db.execute(
    `CREATE TRIGGER IF NOT EXISTS ${table}_identity AFTER INSERT ON ${table} WHEN ${when} ` +
      `BEGIN UPDATE ${table} SET ${set} WHERE rowid = NEW.rowid; END`,
  );
}
