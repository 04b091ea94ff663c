// The ways a candidate once had off the candidate's screens or into another attempt: a history entry naming
// another candidate, one from before a submit, and the window's reload keys on the completed screen.
import assert from "node:assert/strict";
import { join } from "node:path";
import { after, before, describe, it } from "node:test";
import { log_in_candidate, seed_candidate } from "./candidate_session.mjs";
import { close_completion_dialog, enter_exam, finish_early, seed_exam, typing_area } from "./exam_actions.mjs";
import { launch_app, wait_for_text } from "./harness.mjs";
import { path_of, wait_for_path } from "./page_actions.mjs";
import { caught_up_with_host, press_reload_keys, still_on_watched_page, watch_for_unload } from "./page_state.mjs";
import { sqlite } from "./sqlite_reader.mjs";

/** Goes to "/exam" as Back to a history entry with this state would (the router's own entry format). */
async function pop_into_exam(driver, state) {
  await driver.executeScript(
    `const idx = (history.state && history.state.idx) || 0;
     history.pushState({ usr: arguments[0], key: "forged", idx: idx + 1 }, "", "/exam");
     dispatchEvent(new PopStateEvent("popstate", { state: history.state }));`,
    state,
  );
}

describe("no route into an exam but the signed-in candidate's open one", () => {
  let app;
  let database;
  let first;
  before(async () => {
    app = await launch_app();
    database = join(app.data_folder, "typingtest.db");
    await wait_for_text(app.driver, "Typing test and practice", 20000);
    first = await seed_exam(app.driver, { roll: "101", password: "2468" });
    await seed_candidate(app.driver, { roll: "202", password: "1357", name: "Second Candidate" });
  });
  after(() => app?.close());

  const sessions = () => Number(sqlite(database, "SELECT COUNT(*) FROM exam_session"));

  it("sends another candidate's history entry to the start, starting nothing", async () => {
    const { driver } = app;
    await log_in_candidate(driver, "202", "1357");
    await pop_into_exam(driver, {
      candidate: { id: first.candidate_id, exam_id: first.exam_id, roll_number: "101", status: "Not Started" },
    });
    await wait_for_path(driver, "/");
    await caught_up_with_host(driver);
    assert.equal(sessions(), 0);
  });

  it("sends a completed assignment's own entry to the start, and the completed screen keeps the reload keys out", async () => {
    const { driver } = app;
    await log_in_candidate(driver, "101", "2468");
    await enter_exam(driver, "Start test");
    await (await typing_area(driver)).sendKeys("the quick");
    await finish_early(driver);
    await close_completion_dialog(driver);
    await wait_for_path(driver, "/completed");
    assert.equal(sessions(), 1);

    // F5, Ctrl+R and Ctrl+Shift+R once left this screen without the invigilator's password.
    await driver.executeScript("window.__before_keys = true");
    await watch_for_unload(driver);
    await press_reload_keys(driver);
    assert.equal(await still_on_watched_page(driver), true);
    assert.equal(await driver.executeScript("return window.__before_keys === true"), true);
    assert.equal(await path_of(driver), "/completed");

    // Signed in again (the assignment now completed), an entry naming this very assignment starts nothing.
    await log_in_candidate(driver, "101", "2468");
    await pop_into_exam(driver, {
      candidate: { id: first.candidate_id, exam_id: first.exam_id, roll_number: "101", status: "In Progress" },
    });
    await wait_for_path(driver, "/");
    await caught_up_with_host(driver);
    assert.equal(sessions(), 1);
    assert.equal(Number(sqlite(database, "SELECT COUNT(*) FROM result")), 1);
  });
});
