import assert from "node:assert/strict";
import { join } from "node:path";
import { after, before, describe, it } from "node:test";
import { launch_app, wait_for_text } from "./harness.mjs";
import { path_is, press, press_button, text_shown, wait_for_path } from "./page_actions.mjs";
import {
  close_completion_dialog,
  enter_exam,
  exam_screen_state,
  finish_early,
  remaining_on_screen,
  seconds_left_in,
  seed_exam,
  start_seeded_exam,
  test_button_label,
  typing_area,
  wait_for_main_menu,
} from "./exam_actions.mjs";
import { sqlite } from "./sqlite_reader.mjs";
import { log_in_candidate, sql } from "./candidate_session.mjs";

const PAPER = "the quick brown fox jumps over the lazy dog";

/** Rounds as the scorer does: on the double product, halves up. */
const hundredths = (x) => Math.round(x * 100) / 100;

describe("the exam in the real program", () => {
  let app;
  let database;
  before(async () => {
    app = await launch_app();
    database = join(app.data_folder, "typingtest.db");
    await wait_for_main_menu(app.driver);
  });
  after(() => app?.close());

  const active_is_typing_area = () =>
    app.driver.executeScript("return document.activeElement?.getAttribute('aria-label') === 'Typing area'");

  it("tells a Hindi candidate without a Hindi paper that there is none, and Back goes home", async () => {
    const { driver } = app;
    const hindi = await seed_exam(driver, { language: "Hindi", papers: { English: PAPER }, roll: "201" });
    await log_in_candidate(driver, hindi.roll, hindi.password);
    assert.equal(await test_button_label(driver), "Start test");
    await enter_exam(driver, "Start test");
    await wait_for_text(driver, "No Hindi question paper found. Please load one in Question Paper setup first.");
    assert.equal(sqlite(database, "SELECT COUNT(*) FROM exam_session"), "0");
    assert.equal(sqlite(database, `SELECT status FROM candidate_exam WHERE id = ${hindi.exam_id}`), "Not Started");
    await press_button(driver, "Back", path_is("/candidate"));
  });

  it("an English candidate starts, types, pauses, resumes and finishes early; the result and statuses are stored", async () => {
    const { driver } = app;
    const english = await start_seeded_exam(driver, { papers: {}, roll: "202" });
    const area = english.box;
    assert.ok(await active_is_typing_area());
    assert.equal(
      sqlite(
        database,
        `SELECT remaining_seconds, status FROM exam_session WHERE candidate_id = ${english.candidate_id}`,
      ),
      "1800|In Progress",
    );
    assert.equal(sqlite(database, `SELECT status FROM candidate_exam WHERE id = ${english.exam_id}`), "In Progress");

    await area.sendKeys("the quick");
    await press(
      driver,
      { css: "button[aria-label='Pause']" },
      text_shown("Exam paused. Click the play button to resume."),
    );
    assert.equal(await area.isEnabled(), false);
    await driver.wait(
      () =>
        sqlite(database, `SELECT status FROM exam_session WHERE candidate_id = ${english.candidate_id}`) === "Paused",
      15000,
    );
    const paused_at = await remaining_on_screen(driver);
    // The page's own timers fire three times a second apart while the exam's countdown, driven by the same timers,
    // stays where it was paused.
    const headers_while_paused = await driver.executeAsyncScript(`const done = arguments[0];
      const shown = [];
      const timer = setInterval(() => {
        shown.push(document.querySelector("header")?.innerText ?? "");
        if (shown.length === 3) { clearInterval(timer); done(shown); }
      }, 1000);`);
    assert.deepEqual(
      headers_while_paused.map(seconds_left_in),
      [paused_at, paused_at, paused_at],
      "the countdown ran while paused",
    );

    await press(driver, { css: "button[aria-label='Resume']" }, null);
    await driver.wait(active_is_typing_area, 5000, "the typing area was not focused again");
    await driver.wait(
      () =>
        sqlite(database, `SELECT status FROM exam_session WHERE candidate_id = ${english.candidate_id}`) ===
        "In Progress",
      15000,
    );
    await area.sendKeys(" brown");
    await driver.wait(
      () => sqlite(database, "SELECT typed_text FROM exam_autosave") === "the quick brown",
      20000,
      "the autosave never stored the text",
    );

    await finish_early(driver);
    await close_completion_dialog(driver);
    await wait_for_path(driver, "/completed");

    const [session_id, remaining, end_time] = sqlite(
      database,
      `SELECT id, remaining_seconds, end_time FROM exam_session WHERE candidate_id = ${english.candidate_id}`,
    ).split("|");
    const seconds_used = 1800 - Number(remaining);
    assert.ok(seconds_used >= 5 && seconds_used < 600, `used ${seconds_used} s`);
    const [gross, net, total, correct, incorrect, accuracy, typed_text, completed_on] = sqlite(
      database,
      `SELECT gross_wpm, net_wpm, total_characters, correct_characters, incorrect_characters, accuracy_percentage,
              typed_text, completed_on FROM result WHERE session_id = ${session_id}`,
    ).split("|");
    const expected_wpm = hundredths(15 / 5 / (seconds_used / 60));
    assert.deepEqual(
      [Number(gross), Number(net), Number(total), Number(correct), Number(incorrect), Number(accuracy)],
      [expected_wpm, expected_wpm, 15, 15, 0, 100],
    );
    assert.equal(typed_text, "the quick brown");
    assert.equal(completed_on, end_time);
    assert.equal(sqlite(database, `SELECT status FROM exam_session WHERE id = ${session_id}`), "Completed");
    assert.equal(sqlite(database, `SELECT status FROM candidate_exam WHERE id = ${english.exam_id}`), "Completed");
    assert.equal(sqlite(database, `SELECT COUNT(*) FROM exam_autosave WHERE session_id = ${session_id}`), "0");
  });

  it("autosaves and submits a typed text of 50,000 characters on a paper of 50,000 characters", async () => {
    const { driver } = app;
    const long_paper = "lorem ipsum dolor sit amet ".repeat(1900).slice(0, 50000);
    const big = await seed_exam(driver, { papers: {}, roll: "203" });
    await sql(driver, "UPDATE question_paper SET content = $1 WHERE language = 'English'", [long_paper]);
    const session_id = await sql(
      driver,
      "INSERT INTO exam_session (candidate_id, test_id, batch_id, start_time, end_time, remaining_seconds, status)" +
        " VALUES ($1, $2, $3, $4, NULL, 1500, 'In Progress')",
      [big.candidate_id, big.test_id, big.batch_id, new Date().toISOString()],
    );
    await sql(
      driver,
      "INSERT INTO exam_autosave (session_id, typed_text, cursor_position, remaining_seconds, saved_at)" +
        " VALUES ($1, $2, 10, 1500, $3)",
      [session_id, long_paper, new Date().toISOString()],
    );
    await log_in_candidate(driver, big.roll, big.password);
    await enter_exam(driver, "Start test");
    await wait_for_text(driver, "Resumed the previous attempt with the text and time that were saved.");
    const area = await typing_area(driver);
    await area.sendKeys("extra");
    const shown = await exam_screen_state(driver);
    assert.equal(shown.text.length, 50005);
    assert.ok(shown.text.endsWith("extra"), "the caret was not at the end of the resumed text");
    await driver.wait(
      () =>
        sqlite(database, `SELECT length(typed_text) FROM exam_autosave WHERE session_id = ${session_id}`) === "50005",
      20000,
      "the long text was never autosaved",
    );
    await finish_early(driver);
    await close_completion_dialog(driver);
    assert.equal(
      sqlite(database, `SELECT length(typed_text), total_characters FROM result WHERE session_id = ${session_id}`),
      "50005|50005",
    );
  });
});
