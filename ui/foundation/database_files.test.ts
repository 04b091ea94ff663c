// The database file as other programs see it: its journal mode, what a backup copy holds, and what a killed or
// cleanly ended host leaves on disk. Read with the sqlite3 program, as an outside reader would.
import { execFileSync } from "node:child_process";
import { copyFileSync, existsSync, mkdirSync, mkdtempSync, readdirSync, rmSync, statSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterEach, describe, expect, it, vi } from "vitest";
import { start_test_host, type TestHost } from "@/testing/test_host";

const sqlite = (file: string, sql: string): string =>
  execFileSync("sqlite3", ["-cmd", ".timeout 5000", file, sql]).toString().trim();

/** The row the backup test writes last, as the file holds it ("" when missing, or the reader's complaint). */
function last_word(file: string): string {
  try {
    return sqlite(file, "SELECT setting_value FROM settings WHERE setting_key = 'last_word'");
  } catch (failure) {
    return String(failure);
  }
}

const LOG_FILES = ["typingtest.db-shm", "typingtest.db-wal"];

describe("the database file", () => {
  const homes: string[] = [];
  const hosts: TestHost[] = [];
  afterEach(async () => {
    await Promise.all(hosts.splice(0).map((host) => host.end("close")));
    for (const home of homes.splice(0)) rmSync(home, { recursive: true, force: true });
  });

  function new_home(): { home: string; file: string } {
    const home = mkdtempSync(join(tmpdir(), "kesto-files-"));
    homes.push(home);
    mkdirSync(join(home, "com.kestotypingtool.app"));
    return { home, file: join(home, "com.kestotypingtool.app", "typingtest.db") };
  }

  /** A host on `home` and fresh page modules bound to it, so the database handle is loaded from it. */
  async function open_page(home: string, options = {}) {
    const host = start_test_host(home, options);
    hosts.push(host);
    vi.resetModules();
    globalThis.__KESTO_HOST__ = host;
    const { get_database } = await import("@/platform/database");
    const { ensure_database_ready } = await import("./migrations");
    await ensure_database_ready();
    return { host, db: await get_database() };
  }

  const folder_of = (file: string) => readdirSync(join(file, "..")).sort();

  it("converts an earlier release's rollback-journal file on first open and keeps its rows", async () => {
    const { home, file } = new_home();
    sqlite(
      file,
      "PRAGMA journal_mode = DELETE; CREATE TABLE kept (v TEXT); INSERT INTO kept VALUES ('a'), ('b'), ('c');",
    );
    expect(sqlite(file, "PRAGMA journal_mode")).toBe("delete");

    const { db } = await open_page(home);

    expect(sqlite(file, "PRAGMA journal_mode")).toBe("wal");
    expect(await db.select("SELECT v FROM kept ORDER BY v")).toEqual([{ v: "a" }, { v: "b" }, { v: "c" }]);
    expect(sqlite(file, "PRAGMA integrity_check")).toBe("ok");
  });

  it("writes the backup as one file that holds a row committed a moment before", async () => {
    const { home, file } = new_home();
    const { db } = await open_page(home, { accept_save_dialog: true });
    const { write_backup } = await import("./database_backup");
    const { pick_backup_path } = await import("@/platform/save_file");
    const out = mkdtempSync(join(tmpdir(), "kesto-backup-"));
    homes.push(out);
    const target = (await pick_backup_path({ defaultName: join(out, "backup.db") }))!;

    await db.execute("INSERT INTO settings (setting_key, setting_value) VALUES ('last_word', 'just now')");
    // The row is still in the log alone: a copy of the database file by itself would miss it.
    expect(statSync(`${file}-wal`).size).toBeGreaterThan(0);
    const naive = mkdtempSync(join(tmpdir(), "kesto-copy-"));
    homes.push(naive);
    copyFileSync(file, join(naive, "file-alone.db"));
    expect(last_word(join(naive, "file-alone.db"))).not.toBe("just now");

    await write_backup(target);

    expect(readdirSync(out)).toEqual(["backup.db"]);
    expect(last_word(target)).toBe("just now");
    expect(sqlite(target, "PRAGMA journal_mode")).toBe("delete");
    expect(sqlite(target, "PRAGMA integrity_check")).toBe("ok");
    // Opened by itself, the copy made no log beside it.
    expect(readdirSync(out)).toEqual(["backup.db"]);
  });

  it("keeps every committed row through a kill, and a clean end leaves the database as one file", async () => {
    const { home, file } = new_home();
    const { host, db } = await open_page(home);
    await db.execute("CREATE TABLE typed (n INTEGER)");
    for (let n = 1; n <= 50; n++) await db.execute("INSERT INTO typed (n) VALUES ($1)", [n]);

    await host.end("kill");

    expect(folder_of(file)).toEqual(expect.arrayContaining(["typingtest.db", ...LOG_FILES]));
    expect(statSync(`${file}-wal`).size).toBeGreaterThan(0);

    const again = await open_page(home);
    expect(await again.db.select("SELECT COUNT(*) AS n, SUM(n) AS total FROM typed")).toEqual([{ n: 50, total: 1275 }]);
    await again.db.execute("INSERT INTO typed (n) VALUES (51)");

    await again.host.end("close");

    expect(folder_of(file).filter((name) => name.startsWith("typingtest.db"))).toEqual(["typingtest.db"]);
    expect(sqlite(file, "PRAGMA journal_mode")).toBe("wal");
    expect(sqlite(file, "SELECT COUNT(*) FROM typed")).toBe("51");
    expect(sqlite(file, "PRAGMA integrity_check")).toBe("ok");
    // The reader ended cleanly too.
    expect(LOG_FILES.some((name) => existsSync(join(file, "..", name)))).toBe(false);
  });
});
