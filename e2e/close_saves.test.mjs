import assert from "node:assert/strict";
import { execFileSync, spawn } from "node:child_process";
import { createInterface } from "node:readline";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, describe, it } from "node:test";
import { launch_app, process_ended, still_running, wait_for_text } from "./harness.mjs";
import { log_in_candidate, seed_candidate } from "./candidate_session.mjs";
import {
  enter_exam,
  exam_screen_state,
  seed_exam,
  test_button_label,
  typing_area,
  wait_for_main_menu,
} from "./exam_actions.mjs";
import { start_session_bus, windows_of } from "./desktop_session.mjs";
import { dialogs_closed, find, path_is, press_button, text_shown } from "./page_actions.mjs";
import { sqlite, sqlite_rows } from "./sqlite_reader.mjs";

const PAPER = "Candidates copy this passage line by line while the clock runs down. ".repeat(20);
const QUESTION = "The test is still running. Your typing will be saved and the test can be resumed. Close anyway?";
const CLOSE_SCRIPT = join(import.meta.dirname, "close_window.py");
// How long the program may take to end by itself on a loaded machine; one that never ends still fails. The 3 s bound
// on the page's save is the host's own timer, tested in the host's tests: here the wall clock would also count the
// machine's other work.
const END_BY_ITSELF_MS = 15000;
const SESSION_MANAGER = join(import.meta.dirname, "../build/fake-session-manager");

/** A desktop session manager on the bus; `lines` yields what it reports, `end_session()` starts a logout. */
async function start_session_manager(bus) {
  const manager = spawn(SESSION_MANAGER, [], {
    env: { ...process.env, DBUS_SESSION_BUS_ADDRESS: bus.address },
    stdio: ["pipe", "pipe", "inherit"],
  });
  const lines = createInterface({ input: manager.stdout })[Symbol.asyncIterator]();
  /** The next report that matches, others (the accessibility bus registers too) passed over. */
  const next_line = async (pattern, timeout = 10000) => {
    let timer;
    const late = new Promise((_, reject) => {
      timer = setTimeout(() => reject(new Error(`the session manager reported no ${pattern}`)), timeout);
    });
    const found = (async () => {
      for (;;) {
        const { value, done } = await lines.next();
        if (done) throw new Error(`the session manager ended before reporting ${pattern}`);
        if (pattern.test(value)) return value;
      }
    })();
    try {
      return await Promise.race([found, late]);
    } finally {
      clearTimeout(timer);
    }
  };
  await next_line(/^ready$/);
  return { next_line, end_session: () => manager.stdin.write("end\n"), stop: () => manager.kill() };
}

const close_window = (pid) => execFileSync(CLOSE_SCRIPT, [windows_of(pid)[0]]);

/** A candidate in a running exam who has typed `text` just now; returns the program's pid and the seeded rows. */
async function typing_candidate(home, text, env = {}) {
  const app = await launch_app({ data_home: home, env });
  await wait_for_main_menu(app.driver);
  const candidate = await seed_exam(app.driver, { papers: { English: PAPER } });
  await log_in_candidate(app.driver, candidate.roll, candidate.password);
  await enter_exam(app.driver, "Start test");
  await (await typing_area(app.driver)).sendKeys(text);
  await app.driver.wait(async () => (await exam_screen_state(app.driver)).text === text, 5000);
  const [pid] = app.program_pids();
  return { app, pid, candidate };
}

/** Starts the program again and returns the text the resumed exam shows. */
async function resumed_text(home, candidate) {
  const app = await launch_app({ data_home: home });
  try {
    await wait_for_main_menu(app.driver);
    await log_in_candidate(app.driver, candidate.roll, candidate.password);
    assert.equal(await test_button_label(app.driver), "Resume test");
    await enter_exam(app.driver, "Resume test");
    await wait_for_text(app.driver, "Resumed the previous attempt with the text and time that were saved.");
    return (await exam_screen_state(app.driver)).text;
  } finally {
    await app.close();
  }
}

describe("nothing typed is lost on a normal close", () => {
  const homes = [];
  const new_home = () => {
    const home = mkdtempSync(join(tmpdir(), "kesto-close-"));
    homes.push(home);
    return home;
  };
  after(() => homes.forEach((home) => rmSync(home, { recursive: true, force: true })));

  it("a window close asks first; Keep typing stays, Close saves everything and ends", async () => {
    const home = new_home();
    const first = PAPER.slice(0, 23);
    const { app, pid, candidate } = await typing_candidate(home, first);
    try {
      close_window(pid);
      await wait_for_text(app.driver, QUESTION);
      await press_button(app.driver, "Keep typing", dialogs_closed, { within: "//*[@role='alertdialog']" });
      const all = PAPER.slice(0, 41);
      await (await typing_area(app.driver)).sendKeys(all.slice(first.length));
      await app.driver.wait(async () => (await exam_screen_state(app.driver)).text === all, 5000);

      close_window(pid);
      await wait_for_text(app.driver, QUESTION);
      await press_button(app.driver, "Close", null, { within: "//*[@role='alertdialog']" });
      await process_ended(pid, END_BY_ITSELF_MS);
      const database = join(home, "com.kestotypingtool.app", "typingtest.db");
      assert.equal(sqlite(database, "SELECT status FROM exam_session"), "In Progress");
      assert.equal(await resumed_text(home, candidate), all, "characters were lost on close");
    } finally {
      await app.close();
    }
  });

  for (const [signal, length] of [
    ["SIGTERM", 37],
    ["SIGINT", 31],
    ["SIGHUP", 43],
  ]) {
    it(`${signal} saves without asking and ends`, async () => {
      const home = new_home();
      const typed = PAPER.slice(0, length);
      const { app, pid, candidate } = await typing_candidate(home, typed);
      try {
        process.kill(pid, signal);
        await process_ended(pid, END_BY_ITSELF_MS);
        assert.equal(await resumed_text(home, candidate), typed, `characters were lost on ${signal}`);
      } finally {
        await app.close();
      }
    });
  }
  it("a logout of the desktop session saves like a close and ends", async () => {
    const bus = await start_session_bus();
    const manager = await start_session_manager(bus);
    const home = new_home();
    const typed = PAPER.slice(0, 29);
    const { app, pid, candidate } = await typing_candidate(home, typed, { DBUS_SESSION_BUS_ADDRESS: bus.address });
    try {
      await manager.next_line(/^registered com\.kestotypingtool\.app\./);
      manager.end_session();
      // The hold reaches the session manager before the answer that lets the logout go on.
      await manager.next_line(/^inhibited Saving the typing test before the session ends$/);
      await manager.next_line(/^response yes$/);
      await process_ended(pid, END_BY_ITSELF_MS);
      assert.equal(await resumed_text(home, candidate), typed, "characters were lost on logout");
    } finally {
      await app.close();
      manager.stop();
      bus.stop();
    }
  });

  /**
   * Holds the database's write lock from outside, as a slow disk would hold up a write; `release()` lets the program's
   * waiting write through.
   */
  async function hold_write_lock(database) {
    const holder = spawn("sqlite3", [database], { stdio: ["pipe", "pipe", "inherit"] });
    holder.stdin.write("BEGIN IMMEDIATE;\nSELECT 'held';\n");
    await new Promise((resolve) => createInterface({ input: holder.stdout }).once("line", resolve));
    return {
      release: () =>
        new Promise((resolve) => {
          holder.on("exit", resolve);
          holder.stdin.end("COMMIT;\n");
        }),
    };
  }

  /**
   * A practice attempt finished with "Finish" after typing `typed` while its result cannot be written yet, then the
   * program told to close: the write is let through only once the page has the close request in hand.
   */
  async function finish_practice_and_close(home, typed, close) {
    const app = await launch_app({ data_home: home });
    const database = join(home, "com.kestotypingtool.app", "typingtest.db");
    try {
      await wait_for_main_menu(app.driver);
      await seed_candidate(app.driver, { roll: "007", password: "4321", name: "Asha Verma" });
      await log_in_candidate(app.driver, "007", "4321");
      await press_button(app.driver, "Practice", path_is("/candidate/practice"));
      await press_button(app.driver, "Start practice", text_shown("The clock starts when you type the first letter."));
      await (await find(app.driver, { css: "[data-slot=practice-typing-box]" })).sendKeys(typed);
      const [pid] = app.program_pids();
      await app.driver.executeScript(
        'window.__close_seen = false; addEventListener("kesto-close-request", () => { window.__close_seen = true; });',
      );
      const lock = await hold_write_lock(database);
      await press_button(app.driver, "Finish", text_shown("Practice complete"));
      close(pid);
      // The page has the request in hand, or the program has already ended without waiting for its save (which
      // the rows then show); a request that never arrives while the program runs on is a failure of its own.
      await app.driver.wait(
        async () =>
          !still_running(pid) ||
          (await app.driver.executeScript("return window.__close_seen").catch(() => !still_running(pid))) === true,
        END_BY_ITSELF_MS,
        "the close request never reached the page, and the program still runs",
      );
      await lock.release();
      await process_ended(pid, END_BY_ITSELF_MS);
    } finally {
      await app.close();
    }
    return database;
  }

  for (const [how, close] of [
    ["a window close", close_window],
    ["SIGTERM", (pid) => process.kill(pid, "SIGTERM")],
  ]) {
    it(`a practice run finished just before ${how} keeps its result`, async () => {
      const typed = "A cup of tea";
      const database = await finish_practice_and_close(new_home(), typed, close);
      const rows = sqlite_rows(database, "SELECT typist_name, total_characters, elapsed_seconds FROM practice_result");
      assert.equal(rows.length, 1, "the finished practice result was lost on close");
      assert.equal(rows[0].typist_name, "Asha Verma");
      assert.equal(rows[0].total_characters, typed.length);
    });
  }
});
