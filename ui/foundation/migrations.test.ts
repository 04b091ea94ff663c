import { existsSync } from "node:fs";
import { join } from "node:path";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { BUILTIN_ENGLISH_PASSAGES } from "@/content/builtin_english_passages";
import { BUILTIN_HINDI_PASSAGES } from "@/content/builtin_hindi_passages";
import { RETIRED_HINDI_PASSAGE_TITLES } from "@/content/passage_catalogue";
import type { DatabaseHandle } from "@/platform/database";
import { install_test_host, type TestHost } from "@/testing/test_host";
import { SCHEMA_VERSION } from "./migrations";

// Every test gets a new host on a new data folder and fresh page modules, so the memoised
// database handle and migration run start from nothing, as at a program start.
let host: TestHost;
beforeEach(() => {
  vi.resetModules();
  host = install_test_host();
});
afterEach(async () => {
  await host.stop();
});

async function page() {
  const migrations = await import("./migrations");
  const database = await import("@/platform/database");
  const schema = await import("./schema");
  return { ...migrations, ...database, ...schema, db: await database.get_database() };
}

async function passages(db: DatabaseHandle) {
  return db.select<{ id: number; title: string; language: string; content: string; difficulty_level: string }>(
    "SELECT id, title, language, content, difficulty_level FROM practice_master ORDER BY id",
  );
}

async function columns(db: DatabaseHandle, table: string): Promise<string[]> {
  const rows = await db.select<{ name: string }>(`SELECT name FROM pragma_table_info('${table}')`);
  return rows.map((row) => row.name);
}

async function count(db: DatabaseHandle, table: string): Promise<number> {
  const [row] = await db.select<{ n: number }>(`SELECT COUNT(*) AS n FROM ${table}`);
  return row.n;
}

/** An earlier release's layout: `candidate_code`, and none of the columns added since. */
async function make_version_1_tables(db: DatabaseHandle): Promise<void> {
  await db.execute(
    "CREATE TABLE candidate (id INTEGER PRIMARY KEY AUTOINCREMENT, candidate_code TEXT, name_english TEXT, " +
      "name_hindi TEXT, mobile_number TEXT, place_name TEXT, batch_id INTEGER, language TEXT)",
  );
  await db.execute(
    "CREATE TABLE result (id INTEGER PRIMARY KEY AUTOINCREMENT, session_id INTEGER, gross_wpm REAL, net_wpm REAL, " +
      "total_characters INTEGER, correct_characters INTEGER, incorrect_characters INTEGER, " +
      "accuracy_percentage REAL, completed_on TEXT)",
  );
  await db.execute(
    "CREATE TABLE practice_result (id INTEGER PRIMARY KEY AUTOINCREMENT, passage_id INTEGER, passage_title TEXT, " +
      "language TEXT, typist_name TEXT, duration_seconds INTEGER, elapsed_seconds INTEGER, gross_wpm REAL, " +
      "net_wpm REAL, total_characters INTEGER, correct_characters INTEGER, incorrect_characters INTEGER, " +
      "accuracy_percentage REAL, completed_on TEXT)",
  );
  await db.execute("PRAGMA user_version = 1");
}

const BUILTIN_COUNT = BUILTIN_ENGLISH_PASSAGES.length + BUILTIN_HINDI_PASSAGES.length;

describe("ensure_database_ready", () => {
  it("brings a new database to the current version with all tables, the built-in passages and no settings", async () => {
    const { ensure_database_ready, read_schema_version, db, TABLE_NAMES } = await page();
    await Promise.all([ensure_database_ready(), ensure_database_ready()]);

    expect(await read_schema_version(db)).toBe(SCHEMA_VERSION);
    const tables = await db.select<{ name: string }>(
      "SELECT name FROM sqlite_master WHERE type = 'table' AND name <> 'sqlite_sequence'",
    );
    expect(tables.map((t) => t.name).sort()).toEqual([...TABLE_NAMES].sort());
    expect(TABLE_NAMES).toHaveLength(16);
    // Two callers shared one run: the passages are there once, English first with ids from 1.
    expect(await passages(db)).toEqual(
      [...BUILTIN_ENGLISH_PASSAGES, ...BUILTIN_HINDI_PASSAGES].map((p, i) => ({ id: i + 1, ...p })),
    );
    expect(await count(db, "settings")).toBe(0);
  });

  it("leaves a database at the current version as it is on the next start", async () => {
    const { ensure_database_ready, run_migrations, db } = await page();
    await ensure_database_ready();
    await db.execute("DELETE FROM practice_master WHERE id = 1");
    await run_migrations();
    expect(await count(db, "practice_master")).toBe(BUILTIN_COUNT - 1);
  });

  it("renames candidate_code to roll_number keeping its values and adds the later columns last", async () => {
    const { ensure_database_ready, read_schema_version, db } = await page();
    await make_version_1_tables(db);
    await db.execute("INSERT INTO candidate (candidate_code, name_english) VALUES ($1, $2)", ["007", "Asha"]);
    await db.execute("INSERT INTO candidate (candidate_code, name_english) VALUES ($1, $2)", ["123", "Ravi"]);

    await ensure_database_ready();

    expect(await read_schema_version(db)).toBe(SCHEMA_VERSION);
    expect(await db.select("SELECT id, roll_number, name_english FROM candidate ORDER BY id")).toEqual([
      { id: 1, roll_number: "007", name_english: "Asha" },
      { id: 2, roll_number: "123", name_english: "Ravi" },
    ]);
    expect((await columns(db, "candidate")).slice(-5)).toEqual([
      "password_hash",
      "remark",
      "extra_minutes",
      "global_id",
      "centre_seat_id",
    ]);
    expect(await columns(db, "candidate")).not.toContain("candidate_code");
    expect((await columns(db, "result")).slice(-5)).toEqual([
      "typed_text",
      "superseded_on",
      "global_id",
      "seat_id",
      "revision",
    ]);
    expect((await columns(db, "practice_result")).slice(-4)).toEqual([
      "candidate_id",
      "global_id",
      "seat_id",
      "revision",
    ]);
    expect((await passages(db)).filter((p) => p.language === "English")).toHaveLength(3);
  });

  it("gives an old database holding passages no English ones, drops the retired Hindi titles and adds the built-in ones", async () => {
    const { ensure_database_ready, db } = await page();
    await make_version_1_tables(db);
    await db.execute(
      "CREATE TABLE practice_master (id INTEGER PRIMARY KEY AUTOINCREMENT, title TEXT, language TEXT, content TEXT, difficulty_level TEXT)",
    );
    for (const title of RETIRED_HINDI_PASSAGE_TITLES) {
      await db.execute(
        "INSERT INTO practice_master (title, language, content, difficulty_level) VALUES ($1, 'hindi', 'x', 'Easy')",
        [title],
      );
    }
    await db.execute(
      "INSERT INTO practice_master (title, language, content, difficulty_level) VALUES ($1, 'English', 'kept', 'Easy')",
      [RETIRED_HINDI_PASSAGE_TITLES[0]],
    );

    await ensure_database_ready();

    const rows = await passages(db);
    expect(rows.filter((p) => p.language === "English")).toEqual([
      { id: 4, title: RETIRED_HINDI_PASSAGE_TITLES[0], language: "English", content: "kept", difficulty_level: "Easy" },
    ]);
    expect(rows.filter((p) => p.language !== "English").map((p) => p.title)).toEqual(
      BUILTIN_HINDI_PASSAGES.map((p) => p.title),
    );
  });

  it("leaves a database from a later release untouched", async () => {
    const { ensure_database_ready, read_schema_version, db } = await page();
    await make_version_1_tables(db);
    await db.execute(`PRAGMA user_version = ${SCHEMA_VERSION + 1}`);

    await ensure_database_ready();

    expect(await read_schema_version(db)).toBe(SCHEMA_VERSION + 1);
    expect(await columns(db, "candidate")).toContain("candidate_code");
    expect(await columns(db, "result")).not.toContain("typed_text");
    expect(await count(db, "practice_master")).toBe(0);
  });

  it("keeps the version when a step fails, and a second run completes without seeding twice", async () => {
    const { ensure_database_ready, read_schema_version, db } = await page();
    await make_version_1_tables(db);
    // A view in place of the candidate table: the step to version 3 cannot add its columns.
    await db.execute("ALTER TABLE candidate RENAME TO old_candidate");
    await db.execute("CREATE VIEW candidate AS SELECT id, candidate_code AS roll_number FROM old_candidate");

    await expect(ensure_database_ready()).rejects.toMatch(/view/i);
    expect(await read_schema_version(db)).toBe(1);
    expect(await columns(db, "result")).toContain("typed_text");
    expect(await count(db, "practice_master")).toBe(3);

    await db.execute("DROP VIEW candidate");
    await ensure_database_ready();

    expect(await read_schema_version(db)).toBe(SCHEMA_VERSION);
    expect(await columns(db, "candidate")).toContain("password_hash");
    expect(await count(db, "practice_master")).toBe(BUILTIN_COUNT);
  });
});

describe("reset_all_data", () => {
  it("empties every table but the passages, which are seeded again with ids from 1, and ends at version 7", async () => {
    const { ensure_database_ready, reset_all_data, read_schema_version, db, TABLE_NAMES } = await page();
    await ensure_database_ready();
    const filled = [
      "INSERT INTO settings (setting_key, setting_value) VALUES ('admin_password_hash', 'sha256$ab$cd')",
      "INSERT INTO settings (setting_key, setting_value) VALUES ('organization_name', 'Institute')",
      "INSERT INTO question_paper (paper_name, language, content) VALUES ('P', 'English', 'text')",
      "INSERT INTO test_master (test_name, duration_minutes) VALUES ('T', 10)",
      "INSERT INTO test_batch (test_id, batch_name) VALUES (1, 'Batch One')",
      "INSERT INTO test_invigilator (test_id, invigilator_name) VALUES (1, 'I')",
      "INSERT INTO candidate (roll_number, name_english) VALUES ('001', 'Asha')",
      "INSERT INTO candidate_exam (candidate_id, test_id, batch_id, status) VALUES (1, 1, 1, 'Completed')",
      "INSERT INTO exam_session (candidate_id, test_id, status) VALUES (1, 1, 'Completed')",
      "INSERT INTO exam_autosave (session_id, typed_text) VALUES (1, 'abc')",
      "INSERT INTO result (session_id, gross_wpm) VALUES (1, 30)",
      "INSERT INTO practice_result (passage_id, gross_wpm) VALUES (1, 20)",
      "INSERT INTO practice_master (title, language, content, difficulty_level) VALUES ('Mine', 'English', 'x', 'Easy')",
    ];
    for (const statement of filled) await db.execute(statement);

    await reset_all_data();

    // The seat stays the same seat: its record goes on with the data folder's signing key.
    for (const table of TABLE_NAMES.filter((t) => t !== "practice_master" && t !== "seat_identity")) {
      expect(await count(db, table), table).toBe(0);
    }
    expect((await passages(db)).map((p) => [p.id, p.title])).toEqual(
      [...BUILTIN_ENGLISH_PASSAGES, ...BUILTIN_HINDI_PASSAGES].map((p, i) => [i + 1, p.title]),
    );
    expect(await read_schema_version(db)).toBe(SCHEMA_VERSION);
    const { lastInsertId } = await db.execute("INSERT INTO candidate (roll_number) VALUES ('002')");
    expect(lastInsertId).toBe(1);
  });
});

describe("an interrupted reset", () => {
  it("is finished at the next start when it stopped after the passages were deleted", async () => {
    const first = await page();
    await first.ensure_database_ready();
    const { db } = first;
    await db.execute("INSERT INTO candidate (roll_number, name_english) VALUES ('001', 'Asha')");
    await db.execute("INSERT INTO settings (setting_key, setting_value) VALUES ('organization_name', 'Institute')");
    // The last deletion fails, as if the program had been cut off just after the passages went.
    await db.execute(
      "CREATE TRIGGER keep_settings BEFORE DELETE ON settings BEGIN SELECT RAISE(ABORT, 'settings are locked'); END",
    );
    await expect(first.reset_all_data()).rejects.toMatch(/settings are locked/);
    expect(await count(db, "practice_master")).toBe(0);
    await db.execute("DROP TRIGGER keep_settings");

    // The next start of the program: fresh page modules on the same database.
    vi.resetModules();
    const next = await page();
    await next.ensure_database_ready();

    for (const table of next.TABLE_NAMES.filter((t) => t !== "practice_master" && t !== "seat_identity")) {
      expect(await count(db, table), table).toBe(0);
    }
    expect((await passages(db)).map((p) => [p.id, p.title])).toEqual(
      [...BUILTIN_ENGLISH_PASSAGES, ...BUILTIN_HINDI_PASSAGES].map((p, i) => [i + 1, p.title]),
    );
    expect(await next.read_schema_version(db)).toBe(SCHEMA_VERSION);
  });
});

describe("the page's own statements", () => {
  // Only the host writes the backup's copy, beside a file its save dialog returned; page script makes no file.
  it.each([
    ["VACUUM INTO", (path: string) => `VACUUM INTO '${path}'`],
    ["ATTACH", (path: string) => `ATTACH DATABASE '${path}' AS other`],
  ])("may not create a file with %s", async (_label, statement) => {
    const { ensure_database_ready, db } = await page();
    await ensure_database_ready();
    const target = join(host.data_home, "made by the page.db");
    await expect(db.execute(statement(target))).rejects.toMatch(/\(code: 23\)/);
    expect(existsSync(target)).toBe(false);
  });
});

describe("clear_practice_history", () => {
  it("deletes the practice results only, and the next result's id follows the last deleted one", async () => {
    const { ensure_database_ready, clear_practice_history, db } = await page();
    await ensure_database_ready();
    await db.execute("INSERT INTO practice_result (passage_id) VALUES (1)");
    await db.execute("INSERT INTO practice_result (passage_id) VALUES (2)");
    await db.execute("INSERT INTO result (session_id) VALUES (1)");

    await clear_practice_history();

    expect(await count(db, "practice_result")).toBe(0);
    expect(await count(db, "result")).toBe(1);
    expect(await count(db, "practice_master")).toBe(BUILTIN_COUNT);
    expect((await db.execute("INSERT INTO practice_result (passage_id) VALUES (1)")).lastInsertId).toBe(3);
  });
});
