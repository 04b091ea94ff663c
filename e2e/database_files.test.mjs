// The database file around the real program's runs, as the sqlite3 program sees it: an earlier release's file converts
// to the write-ahead log, outside readers see every committed row while the program runs and after it is killed, and
// a window close leaves the database as one file.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync, mkdirSync, mkdtempSync, readdirSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, describe, it } from "node:test";
import { launch_app, process_ended } from "./harness.mjs";
import { seed_candidate } from "./candidate_session.mjs";
import { wait_for_main_menu } from "./exam_actions.mjs";
import { windows_of } from "./desktop_session.mjs";
import { sqlite } from "./sqlite_reader.mjs";

const CLOSE_SCRIPT = join(import.meta.dirname, "close_window.py");
// How long the program may take to end by itself on a loaded machine.
const END_BY_ITSELF_MS = 15000;

/** The database's companion files in the data folder (its log and the log's index), by name. */
const companions = (folder) =>
  readdirSync(folder)
    .filter((name) => name.startsWith("typingtest.db") && name !== "typingtest.db")
    .sort();

const candidates = (database) => sqlite(database, "SELECT roll_number FROM candidate ORDER BY roll_number");

describe("the database file around the program's runs", () => {
  const home = mkdtempSync(join(tmpdir(), "kesto-files-"));
  const folder = join(home, "com.kestotypingtool.app");
  const database = join(folder, "typingtest.db");
  after(() => rmSync(home, { recursive: true, force: true }));

  it("a window close folds the log back: the database is one file, in the write-ahead log's mode", async () => {
    mkdirSync(folder, { recursive: true });
    const app = await launch_app({ data_home: home });
    try {
      await wait_for_main_menu(app.driver);
      await seed_candidate(app.driver, { roll: "101", password: "1234", name: "Meera Nair" });
      assert.deepEqual(companions(folder), ["typingtest.db-shm", "typingtest.db-wal"]);
      const [pid] = app.program_pids();
      execFileSync(CLOSE_SCRIPT, [windows_of(pid)[0]]);
      await process_ended(pid, END_BY_ITSELF_MS);
    } finally {
      await app.close();
    }
    assert.deepEqual(companions(folder), []);
    assert.equal(sqlite(database, "PRAGMA journal_mode"), "wal");
    assert.equal(candidates(database), "101");
  });

  it("an earlier release's file converts on start; readers see each write at once, and every row after a kill", async () => {
    // As an earlier release left it: the rollback journal.
    assert.equal(sqlite(database, "PRAGMA journal_mode = DELETE"), "delete");
    const app = await launch_app({ data_home: home });
    try {
      await wait_for_main_menu(app.driver);
      assert.equal(sqlite(database, "PRAGMA journal_mode"), "wal");
      assert.equal(candidates(database), "101");
      await seed_candidate(app.driver, { roll: "102", password: "1234", name: "Arjun Rao" });
      assert.equal(candidates(database), "101\n102");

      const pids = app.program_pids();
      for (const pid of pids) process.kill(pid, "SIGKILL");
      for (const pid of pids) await process_ended(pid, END_BY_ITSELF_MS);
    } finally {
      await app.close();
    }
    // The killed program's log is still there, and holds what it committed.
    assert.ok(existsSync(`${database}-wal`), "the log went with the killed program");
    assert.equal(candidates(database), "101\n102");
    assert.equal(sqlite(database, "PRAGMA integrity_check"), "ok");
  });
});
