import type { BatchStatement, DatabaseHandle } from "@/platform/database";
import { add_missing_column, read_table_columns } from "./table_columns";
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
  // Every column is looked up first and the changes land in one transaction: one disk sync, not one per statement.
  const columns = await read_table_columns(db);
  const add = (table: string, definition: string) => add_missing_column(columns, table, definition);
  await db.batch([
    seat_row_statement(),
    ...TRAVELLING_TABLES.flatMap((table) => [
      ...add(table, "global_id TEXT"),
      { query: `UPDATE ${table} SET global_id = ${NEW_GLOBAL_ID} WHERE global_id IS NULL` },
      { query: `CREATE UNIQUE INDEX IF NOT EXISTS ${table}_global_id ON ${table} (global_id)` },
    ]),
    ...SEAT_STAMPED_TABLES.flatMap((table) => [
      ...add(table, "seat_id TEXT"),
      { query: `UPDATE ${table} SET seat_id = ${THIS_SEAT} WHERE seat_id IS NULL` },
    ]),
    ...CENTRE_TABLES.flatMap((table) => add(table, "centre_seat_id TEXT")),
    ...add("exam_session", "moved_at TEXT"),
    ...REVISED_TABLES.flatMap((table) => [
      ...add(table, "revision INTEGER NOT NULL DEFAULT 1"),
      revision_trigger(table),
    ]),
    ...TRAVELLING_TABLES.map(identity_trigger),
    {
      query:
        "CREATE TRIGGER IF NOT EXISTS result_of_moved_session BEFORE INSERT ON result " +
        "WHEN NEW.superseded_on IS NULL AND EXISTS " +
        "(SELECT 1 FROM exam_session s WHERE s.id = NEW.session_id AND s.moved_at IS NOT NULL) " +
        `BEGIN SELECT RAISE(ABORT, '${MOVED_SESSION_TEXT}'); END`,
    },
  ]);
}

/** The seat record, made once: its id is random, so every data folder is a seat of its own. */
function seat_row_statement(): BatchStatement {
  return {
    query:
      `INSERT INTO seat_identity (seat_id, created_at) SELECT ${NEW_GLOBAL_ID}, $1 ` +
      "WHERE NOT EXISTS (SELECT 1 FROM seat_identity)",
    values: [new Date().toISOString()],
  };
}

// A change made here raises the revision; a merge that writes a revision of its own, and the stamping of a new
// row (its global id still empty before), leave it as written.
function revision_trigger(table: string): BatchStatement {
  return {
    query:
      `CREATE TRIGGER IF NOT EXISTS ${table}_revision AFTER UPDATE ON ${table} ` +
      "WHEN NEW.revision IS OLD.revision AND OLD.global_id IS NOT NULL " +
      `BEGIN UPDATE ${table} SET revision = OLD.revision + 1 WHERE rowid = NEW.rowid; END`,
  };
}

function identity_trigger(table: string): BatchStatement {
  const seat_stamped = SEAT_STAMPED_TABLES.includes(table);
  const when = seat_stamped ? "NEW.global_id IS NULL OR NEW.seat_id IS NULL" : "NEW.global_id IS NULL";
  const set = seat_stamped
    ? `global_id = coalesce(global_id, ${NEW_GLOBAL_ID}), seat_id = coalesce(seat_id, ${THIS_SEAT})`
    : `global_id = ${NEW_GLOBAL_ID}`;
  return {
    query:
      `CREATE TRIGGER IF NOT EXISTS ${table}_identity AFTER INSERT ON ${table} WHEN ${when} ` +
      `BEGIN UPDATE ${table} SET ${set} WHERE rowid = NEW.rowid; END`,
  };
}
