// The page's web process dying mid-exam (a crash, or WebKit's memory limit): the program loads the page again, and
// the candidate logs in and resumes with the typing that was saved.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { describe, it } from "node:test";
import { process_name } from "./driver_errors.mjs";
import { SCREENSHOTS } from "./pictures.mjs";
import { attach_app, automation_address, descendant_pids, wait_for_first_screen, wait_for_text } from "./harness.mjs";
import { enter_exam, exam_screen_state, start_seeded_exam, test_button_label } from "./exam_actions.mjs";
import { log_in_candidate } from "./candidate_session.mjs";
import { program_for_suite } from "./program_suite.mjs";
import { sqlite } from "./sqlite_reader.mjs";

const PAPER = "Every candidate types the passage shown above into the box below before the time runs out.";
const TYPED = "Every candidate types the";

/** The WebKit web processes under `pid`. */
const web_processes = (pid) => descendant_pids(pid).filter((child) => process_name(child) === "WebKitWebProces");

describe("a page whose web process dies mid-exam", () => {
  const suite = program_for_suite("kesto-page-crash-");

  it("is loaded again, and the candidate resumes with the saved text", async () => {
    const { driver } = suite.app;
    const candidate = await start_seeded_exam(driver, { papers: { English: PAPER } });
    await candidate.box.sendKeys(TYPED);
    // The autosave has stored the text.
    await driver.wait(
      () => sqlite(suite.database, "SELECT typed_text FROM exam_autosave") === TYPED,
      20000,
      "the typed text was never autosaved",
    );

    const [program] = suite.app.program_pids();
    const doomed = web_processes(program);
    assert.ok(doomed.length > 0, "no web process found under the program");
    for (const pid of doomed) process.kill(pid, "SIGKILL");

    // WebKit ends the automation session with the process; a new one is opened on the same window.
    const attached = await attach_app(automation_address(program));
    try {
      const { driver: again } = attached;
      // A fresh page: everybody logged out, so the exam's address leads to the candidate login.
      await again.wait(
        () =>
          again
            .executeScript(
              `return location.pathname === "/candidate/login" && !!document.getElementById("candidate-roll");`,
            )
            .catch(() => false), // no page to run it in yet
        60000,
        "the page was not loaded again",
      );
      const log = suite.app.error_output();
      assert.match(log, /the page's web process ended: it crashed/);
      assert.match(log, /loading the page again/);

      await log_in_candidate(again, candidate.roll, candidate.password);
      assert.equal(await test_button_label(again), "Resume test");
      await enter_exam(again, "Resume test");
      await wait_for_text(again, "Resumed the previous attempt with the text and time that were saved.");
      assert.equal((await exam_screen_state(again)).text, TYPED);
      assert.equal(sqlite(suite.database, "SELECT COUNT(*) FROM exam_session"), "1");
    } finally {
      await attached.close();
    }
  });
});

/** Waits until `found()` gives something other than a falsy value, and returns that; polls every 50 ms. */
async function poll(found, timeout, message) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const value = found();
    if (value) return value;
    if (Date.now() > deadline) throw new Error(message);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

const count_of = (text, part) => text.split(part).length - 1;

describe("a page whose web process keeps dying", () => {
  const suite = program_for_suite("kesto-page-crashes-");

  it("is loaded again three times in a row, and then the window says what happened", async () => {
    const [program] = suite.app.program_pids();
    const killed = [];
    for (let end = 1; end <= 4; end++) {
      // Each load has a web process of its own, ended once its page is up: WebKit aborts the whole program when a
      // web process dies while it is still being launched.
      if (end > 1) {
        const attached = await attach_app(automation_address(program));
        try {
          await wait_for_first_screen(attached.driver);
        } finally {
          await attached.close();
        }
      }
      const fresh = web_processes(program).filter((pid) => !killed.includes(pid));
      assert.ok(fresh.length > 0, `no new web process before end ${end}`);
      for (const pid of fresh) process.kill(pid, "SIGKILL");
      killed.push(...fresh);
      await poll(
        () => count_of(suite.app.error_output(), "the page's web process ended") === end,
        20000,
        `the program did not see end ${end}`,
      );
    }

    const attached = await attach_app(automation_address(program));
    try {
      await wait_for_text(attached.driver, "Kesto Typing Tool stopped working", 60000);
      await wait_for_text(attached.driver, "Close the program and start it again.");
      // WebKit's own screenshot never answers for this page; the X screen shows it as the user sees it.
      mkdirSync(SCREENSHOTS, { recursive: true });
      execFileSync("import", ["-window", "root", join(SCREENSHOTS, "page-stopped.png")]);
    } finally {
      await attached.close();
    }
    const log = suite.app.error_output();
    assert.equal(count_of(log, "loading the page again"), 3);
    assert.match(log, /the page ended 4 times in a row; not loading it again/);
  });
});
