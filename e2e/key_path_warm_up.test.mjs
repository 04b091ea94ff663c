import assert from "node:assert/strict";
import { join } from "node:path";
import { after, before, describe, it } from "node:test";
import { launch_app } from "./harness.mjs";
import { wait_for_path } from "./page_actions.mjs";
import { close_completion_dialog, finish_early, start_seeded_exam, wait_for_main_menu } from "./exam_actions.mjs";
import { wait_for_box_value } from "./key_typing.mjs";
import { sqlite } from "./sqlite_reader.mjs";

// Long enough that the warm-up is still going when the first keys come.
const PAPER = "the quick brown fox jumps over the lazy dog and runs far away. ".repeat(110).trim();
const TYPED = "the quick brwn fox";
const BOX = "textarea[aria-label='Typing area']";

const warm_up = (driver) => driver.executeScript("return window.__kesto_warm_up ?? null");

describe("the key path's warm-up in the real program", () => {
  let app;
  before(async () => {
    app = await launch_app();
    await wait_for_main_menu(app.driver);
  });
  after(() => app?.close());

  it("stops at the candidate's first key and leaves the answer, its autosave and the result as typed", async () => {
    const { driver } = app;
    const database = join(app.data_folder, "typingtest.db");
    const exam = await start_seeded_exam(driver, { papers: { English: PAPER }, roll: "303" });
    await driver.wait(async () => (await warm_up(driver))?.renders > 0, 20000, "the warm-up never began");
    await exam.box.sendKeys(TYPED[0]);
    await wait_for_box_value(driver, BOX, TYPED[0]);
    const at_first_key = await warm_up(driver);
    assert.ok(["key", "done"].includes(at_first_key.ended), `the warm-up went on past a key: ${at_first_key.ended}`);
    await exam.box.sendKeys(TYPED.slice(1));
    await wait_for_box_value(driver, BOX, TYPED);
    assert.deepEqual(await warm_up(driver), at_first_key, "the warm-up rendered among the keys");

    await driver.wait(
      () => sqlite(database, "SELECT typed_text, cursor_position FROM exam_autosave") === `${TYPED}|${TYPED.length}`,
      20000,
      "the autosave never stored the typed text alone",
    );
    await finish_early(driver);
    await close_completion_dialog(driver);
    await wait_for_path(driver, "/completed");
    const session_id = sqlite(database, `SELECT id FROM exam_session WHERE candidate_id = ${exam.candidate_id}`);
    assert.equal(
      sqlite(database, `SELECT typed_text, total_characters FROM result WHERE session_id = ${session_id}`),
      `${TYPED}|${TYPED.length}`,
    );
  });
});
