import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { start_test_host, type TestHost } from "@/testing/test_host";
import { create_tables, TABLE_NAMES } from "./schema";

// Each test gets fresh module state (the held load) and a fresh host.
let host: TestHost;
let db_module: typeof import("@/platform/database");

beforeEach(async () => {
  vi.resetModules();
  host = start_test_host();
  globalThis.__KESTO_HOST__ = host;
  db_module = await import("@/platform/database");
});
afterEach(() => host.stop());

describe("create_tables", () => {
  it("creates the sixteen tables with their columns, and a second run changes nothing", async () => {
    const db = await db_module.get_database();
    await create_tables(db);
    const schema = () =>
      db.select<{ name: string; sql: string }>(
        "SELECT name, sql FROM sqlite_master WHERE type = 'table' AND name <> 'sqlite_sequence' ORDER BY rowid",
      );
    const first = await schema();
    expect(first.map((t) => t.name)).toEqual(TABLE_NAMES);
    expect(first).toHaveLength(16);
    const columns = await db.select<{ name: string; type: string }>(
      "SELECT name, type FROM pragma_table_info('practice_result')",
    );
    expect(columns.map((c) => c.name)).toEqual([
      "id",
      "passage_id",
      "passage_title",
      "language",
      "typist_name",
      "duration_seconds",
      "elapsed_seconds",
      "gross_wpm",
      "net_wpm",
      "total_characters",
      "correct_characters",
      "incorrect_characters",
      "accuracy_percentage",
      "completed_on",
      "candidate_id",
    ]);
    await create_tables(db);
    expect(await schema()).toEqual(first);
    expect(await db.select("SELECT COUNT(*) AS n FROM practice_master")).toEqual([{ n: 0 }]);
  });

  it("answers rowsAffected and lastInsertId", async () => {
    const db = await db_module.get_database();
    await create_tables(db);
    const insert = () =>
      db.execute("INSERT INTO settings (setting_key, setting_value) VALUES ($1, $2)", ["k" + Math.random(), "v"]);
    await insert();
    expect(await insert()).toEqual({ rowsAffected: 1, lastInsertId: 2 });
  });
});
