// Brings any database, new or from an earlier release, to the current schema, and the maintenance
// operations of the settings screen (full reset, backup, clearing the practice history).
import { create_tables } from "./schema";
import { migrate_to_v7 } from "./migrate_to_v7";
import { migrate_to_v9 } from "./migrate_to_v9";
import { migrate_to_v10 } from "./migrate_to_v10";
import { migrate_to_v11 } from "./migrate_to_v11";
import { migrate_to_v13, type MigrationProgressListener } from "./migrate_to_v13";
import { migrate_to_v14 } from "./migrate_to_v14";
import { get_database, type DatabaseHandle } from "@/platform/database";

export const SCHEMA_VERSION = 14;

/** The built-in passages are large and only a database being created or brought up to date needs them. */
const passage_catalogue = () => import("@/content/passage_catalogue");
/** `user_version` while a full reset empties the tables: a start that finds it finishes the reset first. */
export const RESET_IN_PROGRESS_VERSION = -1;

/** Exam tables first, `settings` last: a failed deletion leaves the settings in place. */
export const ALL_TABLES_IN_DELETE_ORDER: readonly string[] = [
  "exam_autosave",
  "exam_pause",
  "result_evaluation",
  "result",
  "exam_session",
  "candidate_exam",
  "candidate",
  "test_invigilator",
  "test_batch",
  "test_master",
  "question_paper",
  "practice_result",
  "practice_master",
  "known_seat",
  "settings",
];

let held_run: Promise<void> | null = null;

/**
 * Migrates once per page life; callers share the run, and a failed run is forgotten so a retry starts afresh. The
 * first caller hears how a long step is getting on.
 */
export function ensure_database_ready(on_progress?: MigrationProgressListener): Promise<void> {
  if (held_run) return held_run;
  const run = run_migrations(on_progress).catch((failure: unknown) => {
    held_run = null;
    throw failure;
  });
  held_run = run;
  return run;
}

/**
 * Runs every step the stored version still lacks. The version is written only after the last
 * step, so an interrupted run repeats its steps; each step is guarded so repeating it is harmless.
 */
export async function run_migrations(on_progress?: MigrationProgressListener): Promise<void> {
  const db = await get_database();
  await create_tables(db);
  let version = await read_schema_version(db);
  if (version === RESET_IN_PROGRESS_VERSION) {
    await empty_all_tables(db);
    version = 0;
  }
  await run_migration_steps(db, version, on_progress);
}

/**
 * The steps from `version` to the current schema, the version written last; also brings a copy of an older
 * pack up to date before it is merged.
 */
export async function run_migration_steps(
  db: DatabaseHandle,
  version: number,
  on_progress?: MigrationProgressListener,
): Promise<void> {
  if (version < 2) await migrate_to_v2(db);
  if (version < 3) await migrate_to_v3(db);
  if (version < 4) await migrate_to_v4(db);
  if (version < 5) await migrate_to_v5(db);
  if (version < 6) await migrate_to_v6(db);
  if (version < 7) await migrate_to_v7(db);
  if (version < 8) await migrate_to_v8(db);
  if (version < 9) await migrate_to_v9(db);
  if (version < 10) await migrate_to_v10(db);
  if (version < 11) await migrate_to_v11(db);
  if (version < 13) await migrate_to_v13(db, on_progress);
  if (version < 14) await migrate_to_v14(db);
  if (version < SCHEMA_VERSION) await db.execute(`PRAGMA user_version = ${SCHEMA_VERSION}`);
}

export async function read_schema_version(db: DatabaseHandle): Promise<number> {
  const rows = await db.select<{ user_version?: unknown }>("PRAGMA user_version");
  return Number(rows[0]?.user_version ?? 0);
}

/** Only the program's own table names are passed here; the name is part of the statement text. */
export async function column_exists(db: DatabaseHandle, table: string, column: string): Promise<boolean> {
  const rows = await db.select<{ name: unknown }>(`SELECT name FROM pragma_table_info('${table}')`);
  return rows.some((row) => row.name === column);
}

export async function migrate_to_v2(db: DatabaseHandle): Promise<void> {
  if (await column_exists(db, "candidate", "candidate_code")) {
    await db.execute("ALTER TABLE candidate RENAME COLUMN candidate_code TO roll_number");
  }
  if (!(await column_exists(db, "result", "typed_text"))) {
    await db.execute("ALTER TABLE result ADD COLUMN typed_text TEXT");
  }
  await (await passage_catalogue()).seed_english_passages_when_empty(db);
}

export async function migrate_to_v3(db: DatabaseHandle): Promise<void> {
  if (!(await column_exists(db, "candidate", "password_hash"))) {
    await db.execute("ALTER TABLE candidate ADD COLUMN password_hash TEXT");
  }
  if (!(await column_exists(db, "candidate", "remark"))) {
    await db.execute("ALTER TABLE candidate ADD COLUMN remark TEXT");
  }
  if (!(await column_exists(db, "practice_result", "candidate_id"))) {
    await db.execute("ALTER TABLE practice_result ADD COLUMN candidate_id INTEGER");
  }
}

export async function migrate_to_v4(db: DatabaseHandle): Promise<void> {
  await (await passage_catalogue()).seed_hindi_passages_when_none(db);
}

export async function migrate_to_v5(db: DatabaseHandle): Promise<void> {
  await (await passage_catalogue()).renew_builtin_hindi_passages(db);
}

/** Tests choose the rules their results are evaluated by; tests from before read as "standard". */
export async function migrate_to_v6(db: DatabaseHandle): Promise<void> {
  if (!(await column_exists(db, "test_master", "evaluation_rules_id"))) {
    await db.execute("ALTER TABLE test_master ADD COLUMN evaluation_rules_id TEXT DEFAULT 'standard'");
  }
  if (!(await column_exists(db, "test_master", "qualifying_limits"))) {
    await db.execute("ALTER TABLE test_master ADD COLUMN qualifying_limits TEXT");
  }
  await db.execute("UPDATE test_master SET evaluation_rules_id = 'standard' WHERE evaluation_rules_id IS NULL");
}

/** Conduct settings per test (NULL keeps the old behaviour) and compensatory minutes per candidate. */
export async function migrate_to_v8(db: DatabaseHandle): Promise<void> {
  for (const column of [
    "backspace_mode TEXT",
    "highlight_current_word INTEGER",
    "colour_mistakes INTEGER",
    "lock_after_last_word INTEGER",
  ]) {
    if (!(await column_exists(db, "test_master", column.split(" ")[0]))) {
      await db.execute(`ALTER TABLE test_master ADD COLUMN ${column}`);
    }
  }
  if (!(await column_exists(db, "candidate", "extra_minutes"))) {
    await db.execute("ALTER TABLE candidate ADD COLUMN extra_minutes INTEGER NOT NULL DEFAULT 0");
  }
}

/**
 * Empties every table, restarts the id counters and migrates again from version 0. The database is marked
 * first, so a reset cut off part-way (a crash, a failed deletion) is finished at the next start rather than
 * leaving some of the data, or no passages at version 5.
 */
export async function reset_all_data(): Promise<void> {
  const db = await get_database();
  await db.execute(`PRAGMA user_version = ${RESET_IN_PROGRESS_VERSION}`);
  await empty_all_tables(db);
  held_run = null;
  await ensure_database_ready();
}

async function empty_all_tables(db: DatabaseHandle): Promise<void> {
  for (const table of ALL_TABLES_IN_DELETE_ORDER) {
    await db.execute(`DELETE FROM ${table}`);
  }
  try {
    await db.execute("DELETE FROM sqlite_sequence");
  } catch {
    // Without the counters reset the ids merely go on; the reset itself is still complete.
  }
  await db.execute("PRAGMA user_version = 0");
}

export async function clear_practice_history(): Promise<void> {
  const db = await get_database();
  await db.execute("DELETE FROM practice_result");
}
