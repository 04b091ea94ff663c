import assert from "node:assert/strict";
import { join } from "node:path";
import { after, before, describe, it } from "node:test";
import { launch_app, wait_for_text } from "./harness.mjs";
import { go_in_page, press, sign_in_admin, text_shown } from "./page_actions.mjs";
import {
  enter_exam,
  finish_early,
  close_completion_dialog,
  seed_exam,
  typing_area,
  wait_for_main_menu,
} from "./exam_actions.mjs";
import { sqlite, sqlite_rows } from "./sqlite_reader.mjs";
import { log_in_candidate, sql } from "./candidate_session.mjs";

const PAPER = "the quick brown fox jumps over the lazy dog";
const PAUSE = { css: "button[aria-label='Pause']" };
const RESUME = { css: "button[aria-label='Resume']" };

describe("pausing under the test's rules in the real program", () => {
  let app;
  let database;
  before(async () => {
    app = await launch_app();
    database = join(app.data_folder, "typingtest.db");
    await wait_for_main_menu(app.driver);
  });
  after(() => app?.close());

  /** Whether the passage and the typing box are drawn, and whether the page's visible text holds the passage. */
  const work_visible = () =>
    app.driver.executeScript(`
      const drawn = (element) => element !== null && getComputedStyle(element).visibility === "visible";
      return {
        passage: drawn(document.querySelector("[data-testid='exam-passage']")),
        box: drawn(document.querySelector("textarea[aria-label='Typing area']")),
        readable: document.body.innerText.includes("jumps over the lazy dog"),
      };`);

  it("hides the passage while paused, logs the pause, refuses the second and the report shows it", async () => {
    const { driver } = app;
    const candidate = await seed_exam(driver, { papers: { English: PAPER } });
    await sql(driver, "UPDATE test_master SET pause_max_count = 1 WHERE id = $1", [candidate.test_id]);
    await log_in_candidate(driver, candidate.roll, candidate.password);
    await enter_exam(driver, "Start test");
    await wait_for_text(driver, "Pausing: at most 1 pause.");
    const area = await typing_area(driver);
    await area.sendKeys("the quick");
    assert.deepEqual(await work_visible(), { passage: true, box: true, readable: true });

    await press(driver, PAUSE, text_shown("Exam paused. Click the play button to resume."));
    assert.deepEqual(await work_visible(), { passage: false, box: false, readable: false });
    assert.equal(await area.isDisplayed(), false);
    await driver.wait(
      () => sqlite(database, "SELECT status FROM exam_session") === "Paused",
      15000,
      "the pause was not stored",
    );
    assert.deepEqual(sqlite_rows(database, "SELECT resumed_at IS NULL AS open FROM exam_pause"), [{ open: 1 }]);

    await press(driver, RESUME, async () => (await work_visible()).readable);
    await driver.wait(
      () => sqlite(database, "SELECT COUNT(*) FROM exam_pause WHERE resumed_at IS NOT NULL") === "1",
      15000,
      "the resume was not stored",
    );
    await press(driver, PAUSE, text_shown("You have used all 1 pause allowed in this test."));
    assert.deepEqual(await work_visible(), { passage: true, box: true, readable: true });
    assert.equal(await area.isEnabled(), true);
    await area.sendKeys(" brown");

    await finish_early(driver);
    await close_completion_dialog(driver);
    const [pause] = sqlite_rows(
      database,
      "SELECT COUNT(*) AS n, CAST(ROUND(SUM(julianday(resumed_at) - julianday(paused_at)) * 86400) AS INTEGER) AS s FROM exam_pause",
    );
    assert.equal(pause.n, 1);
    const shown_time = `${String(Math.floor(pause.s / 60)).padStart(2, "0")}:${String(pause.s % 60).padStart(2, "0")}`;

    await sign_in_admin(driver);
    await go_in_page(driver, "/reports");
    const cells = await driver.wait(
      async () => {
        const row = await driver.executeScript(
          "const row = [...document.querySelectorAll('tbody tr')].find((r) => r.innerText.includes('Meera Iyer'));" +
            "return row ? [...row.querySelectorAll('td')].map((td) => td.innerText.trim()) : null;",
        );
        return row ?? false;
      },
      15000,
      "the result is not in the report",
    );
    const heads = await driver.executeScript(
      "return [...document.querySelectorAll('thead th')].map((th) => th.innerText.trim())",
    );
    assert.equal(cells[heads.indexOf("Pauses")], "1");
    assert.equal(cells[heads.indexOf("Paused")], shown_time);
  });
});
