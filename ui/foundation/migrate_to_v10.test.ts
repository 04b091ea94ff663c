import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { install_test_host, type TestHost } from "@/testing/test_host";

let host: TestHost;
beforeEach(() => {
  vi.resetModules();
  host = install_test_host();
});
afterEach(() => host.stop());

async function page() {
  const { get_database } = await import("@/platform/database");
  const migrations = await import("./migrations");
  const schema = await import("./schema");
  const v10 = await import("./migrate_to_v10");
  return { db: await get_database(), ...migrations, ...schema, ...v10 };
}

const GLOBAL_ID = /^[0-9a-f]{32}$/;

describe("the step that gives rows global ids and the database its seat", () => {
  it("stamps an older release's rows once, with this seat on its sessions and results, and can repeat", async () => {
    const { db, create_tables, ensure_database_ready, run_migrations, TRAVELLING_TABLES } = await page();
    await create_tables(db);
    for (const table of TRAVELLING_TABLES) {
      await db.execute(`INSERT INTO ${table} DEFAULT VALUES`);
      await db.execute(`INSERT INTO ${table} DEFAULT VALUES`);
    }
    await db.execute("PRAGMA user_version = 8");

    await ensure_database_ready();

    const [seat] = await db.select<{ seat_id: string }>("SELECT seat_id FROM seat_identity");
    expect(seat!.seat_id).toMatch(GLOBAL_ID);
    const stamped = async () => {
      const ids: Record<string, unknown[]> = {};
      for (const table of TRAVELLING_TABLES) {
        ids[table] = (await db.select<{ global_id: string }>(`SELECT global_id FROM ${table} ORDER BY id`)).map(
          (row) => row.global_id,
        );
      }
      return ids;
    };
    const first = await stamped();
    const all = Object.values(first).flat();
    expect(all.every((id) => GLOBAL_ID.test(String(id)))).toBe(true);
    expect(new Set(all).size).toBe(all.length);
    for (const table of ["exam_session", "result", "practice_result"]) {
      expect(await db.select(`SELECT DISTINCT seat_id FROM ${table}`)).toEqual([{ seat_id: seat!.seat_id }]);
    }
    expect(await db.select("SELECT DISTINCT revision FROM exam_session")).toEqual([{ revision: 1 }]);

    // Run again over the same file, as after a crash before the version was written.
    await db.execute("PRAGMA user_version = 8");
    await run_migrations();
    expect(await stamped()).toEqual(first);
    expect(await db.select("SELECT seat_id FROM seat_identity")).toEqual([seat]);
    expect(await db.select("SELECT DISTINCT revision FROM exam_session")).toEqual([{ revision: 1 }]);
  });

  it("stamps every new row however it is inserted, and counts the revisions of the rows a seat changes", async () => {
    const { db, ensure_database_ready, TRAVELLING_TABLES, REVISED_TABLES, SEAT_STAMPED_TABLES } = await page();
    await ensure_database_ready();
    const [{ seat_id }] = (await db.select<{ seat_id: string }>("SELECT seat_id FROM seat_identity")) as [
      { seat_id: string },
    ];
    for (const table of TRAVELLING_TABLES) {
      // The three roads of the program: a plain insert, an insert from a select, and a batch.
      await db.execute(`INSERT INTO ${table} DEFAULT VALUES`);
      await db.execute(`INSERT INTO ${table} (id) SELECT 100 WHERE 1`);
      await db.batch([{ query: `INSERT INTO ${table} (id) VALUES (200)` }]);
      const rows = await db.select<{ global_id: string; seat_id?: string }>(`SELECT * FROM ${table} ORDER BY id`);
      expect(
        rows.map((row) => GLOBAL_ID.test(row.global_id)),
        table,
      ).toEqual([true, true, true]);
      if (SEAT_STAMPED_TABLES.includes(table))
        expect(
          rows.map((row) => row.seat_id),
          table,
        ).toEqual([seat_id, seat_id, seat_id]);
    }
    for (const table of REVISED_TABLES) {
      expect(await db.select(`SELECT revision FROM ${table} WHERE id = 100`), table).toEqual([{ revision: 1 }]);
      await db.execute(`UPDATE ${table} SET id = id WHERE id = 100`);
      await db.execute(`UPDATE ${table} SET id = id WHERE id = 100`);
      expect(await db.select(`SELECT revision FROM ${table} WHERE id = 100`), table).toEqual([{ revision: 3 }]);
      // A copy taken in from another seat keeps the revision it came with.
      await db.execute(`UPDATE ${table} SET revision = 7 WHERE id = 100`);
      expect(await db.select(`SELECT revision FROM ${table} WHERE id = 100`), table).toEqual([{ revision: 7 }]);
    }
    // A row that arrives with its own global id and seat keeps them.
    await db.execute("INSERT INTO result (global_id, seat_id) VALUES ('aa', 'other seat')");
    expect(await db.select("SELECT global_id, seat_id, revision FROM result WHERE global_id = 'aa'")).toEqual([
      { global_id: "aa", seat_id: "other seat", revision: 1 },
    ]);
    await expect(db.execute("INSERT INTO result (global_id) VALUES ('aa')")).rejects.toMatch(/UNIQUE/);
  });

  it("refuses a result for an attempt that has moved to another seat, except one set aside", async () => {
    const { db, ensure_database_ready, MOVED_SESSION_TEXT } = await page();
    await ensure_database_ready();
    await db.execute(
      "INSERT INTO exam_session (id, status, moved_at) VALUES (5, 'In Progress', '2026-12-14T10:00:00.000Z')",
    );
    await expect(db.execute("INSERT INTO result (session_id, net_wpm) VALUES (5, 40)")).rejects.toContain(
      MOVED_SESSION_TEXT,
    );
    await db.execute("INSERT INTO result (session_id, superseded_on) VALUES (5, '2026-12-14T11:00:00.000Z')");
    expect(await db.select("SELECT COUNT(*) AS n FROM result")).toEqual([{ n: 1 }]);
  });

  it("gives each data folder a seat of its own, kept through a full reset", async () => {
    const { db, ensure_database_ready, reset_all_data } = await page();
    await ensure_database_ready();
    const first = await db.select("SELECT seat_id, created_at FROM seat_identity");
    await reset_all_data();
    expect(await db.select("SELECT seat_id, created_at FROM seat_identity")).toEqual(first);

    await host.stop();
    vi.resetModules();
    host = install_test_host();
    const other = await page();
    await other.ensure_database_ready();
    const [second] = await other.db.select<{ seat_id: string }>("SELECT seat_id FROM seat_identity");
    expect(second!.seat_id).toMatch(GLOBAL_ID);
    expect(second!.seat_id).not.toBe((first[0] as { seat_id: string }).seat_id);
  });
});
