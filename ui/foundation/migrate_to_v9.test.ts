import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { install_test_host, type TestHost } from "@/testing/test_host";

let host: TestHost;
beforeEach(() => {
  vi.resetModules();
  host = install_test_host();
});
afterEach(() => host.stop());

describe("the step that adds the Hindi keyboard of a test", () => {
  it("keeps an older release's tests on the legacy keyboard, and can run twice", async () => {
    const { get_database } = await import("@/platform/database");
    const { ensure_database_ready, run_migrations, SCHEMA_VERSION } = await import("./migrations");
    const { read_test_conduct } = await import("@/typing/conduct/test_conduct_records");
    const db = await get_database();
    // The test table as a version-8 release left it.
    await db.execute(
      "CREATE TABLE test_master (id INTEGER PRIMARY KEY AUTOINCREMENT, test_name TEXT, test_date TEXT, " +
        "duration_minutes INTEGER, time_display_mode TEXT, question_paper_id INTEGER, backspace_mode TEXT, " +
        "highlight_current_word INTEGER, colour_mistakes INTEGER, lock_after_last_word INTEGER)",
    );
    await db.execute(
      "INSERT INTO test_master (test_name, duration_minutes, backspace_mode) VALUES ('Old', 10, 'none')",
    );
    await db.execute("PRAGMA user_version = 8");

    await ensure_database_ready();

    expect(await db.select("PRAGMA user_version")).toEqual([{ user_version: SCHEMA_VERSION }]);
    expect(await db.select("SELECT test_name, hindi_keyboard, keyboard_chart_before_exam FROM test_master")).toEqual([
      { test_name: "Old", hindi_keyboard: "legacy", keyboard_chart_before_exam: null },
    ]);
    const conduct = await read_test_conduct(1);
    expect([conduct.backspace_mode, conduct.hindi_keyboard, conduct.keyboard_chart_before_exam]).toEqual([
      "none",
      "legacy",
      false,
    ]);

    await db.execute("PRAGMA user_version = 8");
    await run_migrations();
    expect(
      await db.select("SELECT COUNT(*) AS n FROM pragma_table_info('test_master') WHERE name LIKE '%keyboard%'"),
    ).toEqual([{ n: 2 }]);
  });
});
