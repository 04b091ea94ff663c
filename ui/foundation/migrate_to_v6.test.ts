import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { DatabaseHandle, SqlValue } from "@/platform/database";
import { install_test_host, type TestHost } from "@/testing/test_host";
import { SCHEMA_VERSION } from "./migrations";

let host: TestHost;
beforeEach(() => {
  vi.resetModules();
  host = install_test_host();
});
afterEach(async () => {
  await host.stop();
});

// Every column added since version 5, by this step and the later ones.
const NEW_COLUMNS = new Set([
  "evaluation_rules_id",
  "qualifying_limits",
  "backspace_mode",
  "highlight_current_word",
  "colour_mistakes",
  "lock_after_last_word",
  "extra_minutes",
  "global_id",
  "centre_seat_id",
  "seat_id",
  "moved_at",
  "revision",
]);

/** A database as version 5 left it: every table but the evaluations, tests without the evaluation columns. */
async function make_version_5(db: DatabaseHandle, definitions: ReadonlyArray<readonly [string, readonly string[]]>) {
  for (const [name, columns] of definitions) {
    if (["result_evaluation", "seat_identity", "known_seat"].includes(name)) continue;
    const kept = columns.filter((column) => !NEW_COLUMNS.has(column.split(" ")[0]));
    await db.execute(`CREATE TABLE ${name} (${kept.join(", ")})`);
  }
  await db.execute("PRAGMA user_version = 5");
}

const ROWS: Record<string, Record<string, SqlValue>> = {
  settings: { setting_key: "organization_name", setting_value: "District Court" },
  question_paper: { paper_name: "Paper", language: "English", content: "The cat sat.", created_at: "2026-01-02" },
  test_master: { test_name: "Old test", test_date: "2026-01-05", duration_minutes: 10, time_display_mode: "mmss" },
  test_batch: { test_id: 1, batch_name: "Batch 1", batch_start_time: "09:00", batch_end_time: "09:30" },
  test_invigilator: { test_id: 1, invigilator_name: "R. Sharma", post_name: "Clerk" },
  candidate: { roll_number: "007", name_english: "Asha", language: "English", password_hash: "x", batch_id: 1 },
  candidate_exam: { candidate_id: 1, test_id: 1, batch_id: 1, status: "Completed" },
  exam_session: { candidate_id: 1, test_id: 1, batch_id: 1, remaining_seconds: 0, status: "Completed" },
  exam_autosave: { session_id: 1, typed_text: "The c", cursor_position: 5, remaining_seconds: 300 },
  result: {
    session_id: 1,
    gross_wpm: 31.2,
    net_wpm: 28.45,
    total_characters: 780,
    correct_characters: 711,
    incorrect_characters: 69,
    accuracy_percentage: 91.15,
    completed_on: "2026-01-05T04:10:00.000Z",
    typed_text: "The cat sat.",
  },
  practice_master: { title: "Own passage", language: "English", content: "Words.", difficulty_level: "Easy" },
  practice_result: { passage_id: 1, passage_title: "Own passage", language: "English", net_wpm: 40 },
};

describe("migrate_to_v6", () => {
  it("keeps every row of a version 5 database, reads its tests as standard and leaves old results' figures", async () => {
    const { get_database } = await import("@/platform/database");
    const { TABLE_DEFINITIONS } = await import("./schema");
    const { ensure_database_ready, read_schema_version } = await import("./migrations");
    const { load_test_evaluation } = await import("@/setup/tests/test_evaluation");
    const db = await get_database();
    await make_version_5(db, TABLE_DEFINITIONS);
    const before: Record<string, unknown[]> = {};
    for (const [table, row] of Object.entries(ROWS)) {
      const columns = Object.keys(row);
      await db.execute(
        `INSERT INTO ${table} (${columns.join(", ")}) VALUES (${columns.map((_, i) => `$${i + 1}`).join(", ")})`,
        Object.values(row),
      );
      before[table] = await db.select(`SELECT * FROM ${table} ORDER BY rowid`);
    }

    await ensure_database_ready();

    expect(await read_schema_version(db)).toBe(SCHEMA_VERSION);
    for (const [table, rows] of Object.entries(before)) {
      const after = await db.select<Record<string, unknown>>(`SELECT * FROM ${table} ORDER BY rowid`);
      const without_new = after.map((row) =>
        Object.fromEntries(Object.entries(row).filter(([column]) => !NEW_COLUMNS.has(column))),
      );
      // The passages table also gains the built-in passages the version 5 steps would not add again.
      expect(without_new.slice(0, rows.length)).toEqual(rows);
    }
    expect(await db.select("SELECT evaluation_rules_id, qualifying_limits FROM test_master")).toEqual([
      { evaluation_rules_id: "standard", qualifying_limits: null },
    ]);
    expect((await load_test_evaluation(1)).rules_id).toBe("standard");
    expect(await db.select("SELECT COUNT(*) AS n FROM result_evaluation")).toEqual([{ n: 0 }]);
  });

  it("can run twice: a step cut off after its first column is finished by the next start", async () => {
    const { get_database } = await import("@/platform/database");
    const { TABLE_DEFINITIONS } = await import("./schema");
    const { ensure_database_ready, read_schema_version } = await import("./migrations");
    const db = await get_database();
    await make_version_5(db, TABLE_DEFINITIONS);
    await db.execute("ALTER TABLE test_master ADD COLUMN evaluation_rules_id TEXT");
    await db.execute("INSERT INTO test_master (test_name) VALUES ('Half-way')");
    await ensure_database_ready();
    expect(await read_schema_version(db)).toBe(SCHEMA_VERSION);
    expect(await db.select("SELECT test_name, evaluation_rules_id, qualifying_limits FROM test_master")).toEqual([
      { test_name: "Half-way", evaluation_rules_id: "standard", qualifying_limits: null },
    ]);
  });
});
