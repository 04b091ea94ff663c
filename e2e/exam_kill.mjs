// One round of the kill test: a candidate types at a steady pace, the program is killed with SIGKILL at a random
// moment, started again on the same data folder, and the candidate resumes. Shared by the e2e test and the soak.
import assert from "node:assert/strict";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { launch_app, process_ended, wait_for_text } from "./harness.mjs";
import {
  close_completion_dialog,
  enter_exam,
  exam_screen_state,
  finish_early,
  seed_exam,
  test_button_label,
  typing_area,
  wait_for_main_menu,
} from "./exam_actions.mjs";
import { sqlite } from "./sqlite_reader.mjs";
import { log_in_candidate } from "./candidate_session.mjs";

const PAPER =
  "Typing tests measure how quickly and how accurately a person can copy a passage of text. " +
  "The candidate reads each line and types it into the box below, keeping a steady rhythm. ".repeat(12);
const CHARACTERS_PER_SECOND = 5;
/** One autosave interval and a margin: the most typing a kill may cost. */
const ALLOWED_LOSS_MS = 6000;
const ALLOWED_EXTRA_SECONDS = 6;

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

/** Kills the program's processes by force and waits until they are gone, then ends the driver. */
async function kill_program(app, pids) {
  const killed_at = Date.now();
  for (const pid of pids) process.kill(pid, "SIGKILL");
  // Gone within moments of SIGKILL, however loaded the machine.
  for (const pid of pids) await process_ended(pid, 10000);
  await app.close();
  return killed_at;
}

/** The state of the database file after the kill, read with sqlite3 before the program opens it again. */
function stored_state(database, candidate_id) {
  assert.equal(sqlite(database, "PRAGMA integrity_check"), "ok");
  const unfinished = sqlite(
    database,
    `SELECT id, remaining_seconds FROM exam_session WHERE candidate_id = ${candidate_id}
     AND status IN ('In Progress', 'Paused') ORDER BY id`,
  )
    .split("\n")
    .filter(Boolean)
    .map((line) => line.split("|").map(Number));
  const autosaves = unfinished.length
    ? sqlite(database, `SELECT remaining_seconds FROM exam_autosave WHERE session_id = ${unfinished.at(-1)[0]}`)
        .split("\n")
        .filter(Boolean)
        .map(Number)
    : [];
  const results = Number(
    sqlite(
      database,
      `SELECT COUNT(*) FROM result r JOIN exam_session s ON s.id = r.session_id WHERE s.candidate_id = ${candidate_id}`,
    ),
  );
  return { unfinished, autosaves, results };
}

/**
 * Runs one round. `seconds` is the typing time before the kill (at least 7); with `during_submit` the candidate
 * finishes early then and the kill comes `submit_delay_ms` after the confirmation. Returns the typing lost, in seconds.
 */
export async function run_kill_round({ seconds, during_submit = false, submit_delay_ms = 0 }) {
  assert.ok(seconds >= 7);
  const home = mkdtempSync(join(tmpdir(), "kesto-kill-"));
  const database = join(home, "com.kestotypingtool.app", "typingtest.db");
  let app;
  try {
    app = await launch_app({ data_home: home });
    await wait_for_main_menu(app.driver);
    const candidate = await seed_exam(app.driver, { papers: { English: PAPER } });
    await log_in_candidate(app.driver, candidate.roll, candidate.password);
    await enter_exam(app.driver, "Start test");
    const area = await typing_area(app.driver);
    // Looked up now, so nothing stands between the chosen moment and the kill.
    const pids = app.program_pids();
    assert.ok(pids.length > 0, "the program's process was not found");

    // Each character's send time, so the loss can be told in seconds of typing.
    const sent_at = [];
    const started = Date.now();
    const kill_due = started + seconds * 1000;
    while (Date.now() < kill_due) {
      const next_due = started + (sent_at.length * 1000) / CHARACTERS_PER_SECOND;
      if (next_due > Date.now()) await sleep(Math.min(next_due, kill_due) - Date.now());
      if (Date.now() >= kill_due) break;
      await area.sendKeys(PAPER[sent_at.length % PAPER.length]);
      sent_at.push(Date.now());
    }
    if (during_submit) {
      await finish_early(app.driver);
      if (submit_delay_ms > 0) await sleep(submit_delay_ms);
    }
    const at_kill = during_submit ? null : await exam_screen_state(app.driver);
    const killed_at = await kill_program(app, pids);
    app = undefined;

    const typed = PAPER.repeat(2).slice(0, sent_at.length);
    if (at_kill) assert.equal(at_kill.text, typed, "the typing area did not hold what was sent");
    const stored = stored_state(database, candidate.candidate_id);
    assert.ok(stored.autosaves.length <= 1, `${stored.autosaves.length} autosave rows`);
    assert.ok(stored.results <= 1, `${stored.results} result rows`);
    if (!during_submit) {
      assert.equal(stored.unfinished.length, 1, "not exactly one unfinished session");
      assert.equal(stored.results, 0);
    }

    app = await launch_app({ data_home: home });
    await wait_for_main_menu(app.driver);
    await log_in_candidate(app.driver, candidate.roll, candidate.password);
    const label = await test_button_label(app.driver);
    if (label === "Test completed") {
      assert.ok(during_submit, "the home says the test is completed though no submit ran");
      assert.equal(stored.results, 1, "the home says completed without a stored result");
      return { loss_seconds: 0, outcome: "completed", stored_results: stored.results };
    }
    assert.equal(label, "Resume test");
    await enter_exam(app.driver, label);
    await wait_for_text(app.driver, "Resumed the previous attempt with the text and time that were saved.");
    const resumed = await exam_screen_state(app.driver);
    assert.ok(typed.startsWith(resumed.text), "the resumed text is no prefix of what was typed");
    const missing = typed.length - resumed.text.length;
    const typed_late = sent_at.filter((time) => time > killed_at - ALLOWED_LOSS_MS).length;
    assert.ok(missing <= typed_late, `lost ${missing} characters, but only ${typed_late} came in the last 6 s`);
    const loss_seconds = missing > 0 ? (killed_at - sent_at[resumed.text.length]) / 1000 : 0;

    const saved = Math.min(stored.unfinished.at(-1)[1], ...stored.autosaves);
    // The screen may have ticked once or twice since it opened.
    assert.ok(resumed.remaining <= saved && resumed.remaining >= saved - 2, `resumed at ${resumed.remaining} s`);
    if (at_kill) {
      assert.ok(saved >= at_kill.remaining, `saved ${saved} s, less than the ${at_kill.remaining} s left at the kill`);
      assert.ok(saved <= at_kill.remaining + ALLOWED_EXTRA_SECONDS, `saved ${saved} s, ${at_kill.remaining} s at kill`);
    }
    if (during_submit) {
      // The attempt goes on and a second submit leaves the one result row.
      await finish_early(app.driver);
      await close_completion_dialog(app.driver);
      const after = stored_state(database, candidate.candidate_id);
      assert.equal(after.results, 1, `${after.results} result rows after the second submit`);
    }
    return { loss_seconds, outcome: "resumed", stored_results: stored.results };
  } finally {
    await app?.close();
    rmSync(home, { recursive: true, force: true });
  }
}
