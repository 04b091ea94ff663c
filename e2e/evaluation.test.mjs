import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { copyFileSync, mkdtempSync, readdirSync, rmSync, statSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, it } from "node:test";
import { launch_app, wait_for_text } from "./harness.mjs";
import {
  button_locator,
  candidate_password_hash,
  choose_option,
  dialog_open,
  find,
  go_in_page,
  path_is,
  press,
  press_button,
  shown,
  sign_in_admin,
  type_into,
  wait_for_alert,
  wait_for_dialogs_closed,
} from "./page_actions.mjs";
import { log_in_candidate } from "./candidate_session.mjs";
import { enter_exam, typing_area } from "./exam_actions.mjs";
import { answer_save_dialog } from "./save_dialog.mjs";
import { sqlite, sqlite_rows } from "./sqlite_reader.mjs";

const IN_DIALOG = "//*[@role='dialog' or @role='alertdialog']";
// 40 words; the candidate types it with one capital slip: (0 + 1 ÷ 2) × 100 ÷ 40 = 1.25 % under the SSC rules.
const PASSAGE =
  "The commission will hold the skill test on computers at the notified centres. Candidates must reach the " +
  "venue one hour early with the admit card. The passage shown on the screen is to be typed within ten minutes. Good luck.";
const TYPED = PASSAGE.replace("The passage", "The Passage");

const row_cells = (driver) =>
  driver.executeScript(
    "return [...document.querySelectorAll('tbody tr:not([aria-hidden])')].map((r) => [...r.cells].map((c) => c.innerText.trim()))",
  );

describe("a test under the SSC rules, from the test form to the evaluation sheet", () => {
  let app;
  let scratch;
  let database;
  before(async () => {
    app = await launch_app();
    scratch = mkdtempSync(join(tmpdir(), "kesto evaluation "));
    database = join(app.data_folder, "typingtest.db");
    await wait_for_text(app.driver, "Typing test and practice");
    sqlite(
      database,
      `INSERT INTO test_master (id, test_name, test_date, duration_minutes, time_display_mode)
         VALUES (1, 'SSC Skill Test', '2026-03-05', 10, 'mmss');
       INSERT INTO test_batch (id, test_id, batch_name, batch_start_time, batch_end_time)
         VALUES (1, 1, 'Batch One', '09:00', '10:00');
       INSERT INTO test_invigilator (test_id, invigilator_name, post_name) VALUES (1, 'Ravi Sharma', 'Section Officer');
       INSERT INTO question_paper (paper_name, language, content) VALUES ('Set A', 'English', '${PASSAGE}');
       INSERT INTO candidate (id, roll_number, name_english, place_name, language, password_hash, batch_id)
         VALUES (1, '007', 'Asha Verma', 'Jaipur', 'English', '${candidate_password_hash("1234")}', 1);
       INSERT INTO candidate_exam (candidate_id, test_id, batch_id, status) VALUES (1, 1, 1, 'Not Started');`,
    );
  });
  after(async () => {
    await app?.close();
    rmSync(scratch, { recursive: true, force: true });
  });

  it("the admin chooses ssc-2022 for the test and sets its maximum error", async () => {
    const { driver } = app;
    await sign_in_admin(driver);
    await go_in_page(driver, "/test-details");
    // Opening a test fills the form and scrolls it into view; choosing retries a select that closes meanwhile.
    await press(
      driver,
      { xpath: "//tr[td[normalize-space()='SSC Skill Test']]//button[normalize-space()='Edit']" },
      shown(button_locator("Update Test")),
    );
    await choose_option(
      driver,
      { xpath: "//label[normalize-space()='Evaluation rules']/following-sibling::button" },
      "ssc-2022 · SSC skill test (2022)",
    );
    const limit = await find(driver, {
      xpath: "//label[normalize-space()='Maximum error (%)']/following-sibling::input",
    });
    assert.equal(await limit.getAttribute("value"), "7");
    await type_into(driver, { xpath: "//label[normalize-space()='Maximum error (%)']/following-sibling::input" }, "5");
    await press_button(driver, "Update Test", null);
    await driver.wait(
      () => sqlite(database, "SELECT evaluation_rules_id FROM test_master WHERE id = 1") === "ssc-2022",
      10000,
      "the rule set was never stored",
    );
    assert.equal(JSON.parse(sqlite(database, "SELECT qualifying_limits FROM test_master")).max_error_percent, 5);
  });

  it("the candidate's submit stores the evaluation beside the result", async () => {
    const { driver } = app;
    await log_in_candidate(driver, "7", "1234");
    await enter_exam(driver, "Start test");
    await (await typing_area(driver)).sendKeys(TYPED);
    await press_button(driver, "Finish Exam", dialog_open);
    await press_button(driver, "Yes, Finish Now", shown(button_locator("OK", IN_DIALOG)), {
      within: IN_DIALOG,
      timeout: 15000,
    });
    await press_button(driver, "OK", path_is("/completed"), { within: IN_DIALOG });

    const [row] = sqlite_rows(database, "SELECT * FROM result_evaluation");
    assert.equal(row.rules_id, "ssc-2022");
    assert.equal(row.origin, "submit");
    assert.equal(row.error_percent, 1.25);
    assert.equal(row.qualified, 1);
    const stored = JSON.parse(row.evaluation_json);
    assert.deepEqual(
      stored.mistake_list.map((m) => [m.kind, m.weight, m.passage_text, m.typed_text]),
      [["capitalisation", 0.5, "passage", "Passage"]],
    );
  });

  it("the report shows the error percentage and Qualified, and filters on the outcome", async () => {
    const { driver } = app;
    await sign_in_admin(driver);
    await go_in_page(driver, "/reports");
    await wait_for_text(driver, "Exam results by test and batch");
    await driver.wait(async () => (await row_cells(driver)).length === 1, 10000, "the result never listed");
    await driver.wait(async () => (await row_cells(driver))[0].includes("Qualified"), 10000, "no Qualified");
    const [cells] = await row_cells(driver);
    assert.ok(
      cells.some((cell) => cell.startsWith("1.25%")),
      JSON.stringify(cells),
    );
    assert.ok(
      cells.some((cell) => cell.includes("0.5 mistakes")),
      JSON.stringify(cells),
    );

    await choose_option(driver, { id: "results-qualification" }, "Not qualified");
    await driver.wait(async () => JSON.stringify(await row_cells(driver)).includes("No results match"), 5000);
    await choose_option(driver, { id: "results-qualification" }, "Qualified");
    await driver.wait(async () => (await row_cells(driver))[0][0] === "007", 5000);
  });

  it("saves the evaluation sheet, read back as text and as a picture", async () => {
    const { driver } = app;
    const file = join(scratch, "evaluation sheet.pdf");
    const dialog = answer_save_dialog(file);
    await press(
      driver,
      { xpath: "//tbody/tr[td[1][normalize-space()='007']]//button[@aria-label='Evaluation sheet']" },
      null,
    );
    await dialog;
    await wait_for_alert(driver, /^Evaluation sheet saved to /);
    const text = execFileSync("pdftotext", ["-layout", file, "-"]).toString();
    // The page is a picture: its one text line is the page number; the rest is read from the image below.
    assert.match(text, /Evaluation 1 \/ 1/);
    const pictures = join(scratch, "page");
    execFileSync("pdftoppm", ["-png", "-r", "80", file, pictures]);
    const [png] = readdirSync(scratch).filter((name) => name.startsWith("page") && name.endsWith(".png"));
    assert.ok(png, "no page image");
    assert.ok(statSync(join(scratch, png)).size > 20000, "the page image is nearly empty");
    if (process.env.KESTO_KEEP_SHEET) copyFileSync(join(scratch, png), process.env.KESTO_KEEP_SHEET);
  });

  it("a re-evaluation under another rule set is stored beside the first, which the report keeps showing", async () => {
    const { driver } = app;
    await press(
      driver,
      { xpath: "//tbody/tr[td[1][normalize-space()='007']]//button[@aria-label='Re-evaluate']" },
      dialog_open,
    );
    await choose_option(driver, { id: "reevaluate-rules" }, "nwpm · Net words per minute (wrong words dropped)");
    await press_button(driver, "Re-evaluate", null, { within: IN_DIALOG });
    await wait_for_alert(driver, /^Re-evaluated under nwpm: /);
    await wait_for_dialogs_closed(driver);
    assert.equal(
      sqlite(database, "SELECT group_concat(rules_id || ':' || origin) FROM result_evaluation"),
      "ssc-2022:submit,nwpm:re-evaluation",
    );
    assert.ok((await row_cells(driver))[0].some((cell) => cell.startsWith("1.25%")));
  });
});
