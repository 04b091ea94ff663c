import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, it } from "node:test";
import { Key } from "selenium-webdriver";
import { launch_app, wait_for_text } from "./harness.mjs";
import {
  button,
  candidate_password_hash,
  go_in_page,
  path_is,
  path_of,
  press_button,
  text_shown,
  type_into,
  wait_for_path,
  dialog_open,
} from "./page_actions.mjs";
import { log_in_candidate } from "./candidate_session.mjs";
import { enter_exam, typing_area } from "./exam_actions.mjs";
import { answer_save_dialog, cancel_save_dialog } from "./save_dialog.mjs";
import { sqlite } from "./sqlite_reader.mjs";

const IN_DIALOG = "//*[@role='dialog' or @role='alertdialog']";
const SAVE_LABEL = "Save Answer Sheet (PDF)";
// Ninety lines, most of them empty so typing stays quick: the typed-answer box runs over two page breaks, so the
// sheet has three pages.
const TYPED_LINES = ["The first line.", ...Array(88).fill(""), "The last line."];

const body_text = (driver) => driver.executeScript("return document.body.innerText");

/** A test with a batch, two invigilators and an English paper, and one candidate assigned to it. */
function seed(database) {
  sqlite(
    database,
    `INSERT INTO test_master (id, test_name, test_date, duration_minutes, time_display_mode)
       VALUES (1, 'Clerk Typing Test', '2026-03-14', 30, 'mmss');
     INSERT INTO test_batch (id, test_id, batch_name, batch_start_time, batch_end_time)
       VALUES (1, 1, 'Batch One', '09:00', '10:00');
     INSERT INTO test_invigilator (test_id, invigilator_name, post_name)
       VALUES (1, 'Ravi Sharma', 'Section Officer'), (1, 'Meena Gupta', 'Assistant');
     INSERT INTO question_paper (paper_name, language, content) VALUES ('Set A', 'English', 'line one line two');
     INSERT INTO candidate (id, roll_number, name_english, name_hindi, language, password_hash, batch_id)
       VALUES (1, '007', '  Test  Candidate One ', '', 'English', '${candidate_password_hash("1234")}', 1);
     INSERT INTO candidate_exam (candidate_id, test_id, batch_id, status) VALUES (1, 1, 1, 'Not Started');`,
  );
}

/** Records every save-dialog request the page makes, passing it on unchanged. */
const RECORD_SAVE_REQUESTS = `
  const host = window.__KESTO_HOST__;
  const invoke = host.invoke.bind(host);
  window.__save_requests = [];
  host.invoke = (command, args, options) => {
    if (command === "plugin:dialog|save") window.__save_requests.push(args);
    return invoke(command, args, options);
  };`;

/** Renders one page of the PDF and returns the RGB bytes with the image's width and height. */
function render_page(file, page, resolution = 30) {
  const ppm = execFileSync("pdftoppm", ["-r", String(resolution), "-f", String(page), "-l", String(page), file]);
  const header = ppm.toString("latin1", 0, 20).match(/^P6\s+(\d+)\s+(\d+)\s+255\s/);
  return { width: Number(header[1]), height: Number(header[2]), data: ppm.subarray(header[0].length) };
}

function share_of_dark_pixels({ width, data }, from_row, to_row) {
  let dark = 0;
  for (let i = from_row * width * 3; i < to_row * width * 3; i += 3) {
    if (data[i] + data[i + 1] + data[i + 2] < 200) dark++;
  }
  return dark / ((to_row - from_row) * width);
}

describe("completed screen after an exam", () => {
  let app;
  let scratch;
  before(async () => {
    scratch = mkdtempSync(join(tmpdir(), "kesto-sheet save-"));
    app = await launch_app();
    await wait_for_text(app.driver, "Typing test and practice");
    seed(join(app.data_folder, "typingtest.db"));
  });
  after(async () => {
    await app?.close();
    rmSync(scratch, { recursive: true, force: true });
  });

  it("takes the candidate from the exam to the completed screen with the typed text", async () => {
    const { driver } = app;
    await log_in_candidate(driver, "7", "1234");
    await enter_exam(driver, "Start test");

    const area = await typing_area(driver);
    await area.sendKeys(TYPED_LINES.join(Key.ENTER));
    await press_button(driver, "Finish Exam", dialog_open);
    await press_button(driver, "Yes, Finish Now", null, { within: IN_DIALOG });
    await press_button(driver, "OK", path_is("/completed"), { within: IN_DIALOG, timeout: 15000 });

    await driver.wait(
      async () =>
        /Thank you,\s+Test\s+Candidate One\s*\. Your typing test has been recorded\./.test(await body_text(driver)),
      10000,
    );
    const typed = await driver.executeScript("return document.querySelector('[data-testid=typed-text]').textContent");
    assert.equal(typed, TYPED_LINES.join("\n"));
  });

  it("saves the answer sheet through the save dialog, then a cancelled save hides the path", async () => {
    const { driver } = app;
    await driver.executeScript(RECORD_SAVE_REQUESTS);
    const target = join(scratch, "answer sheet.pdf");
    const dialog = answer_save_dialog(target);
    await driver.wait(async () => (await button(driver, SAVE_LABEL)).isEnabled(), 10000);
    await press_button(driver, SAVE_LABEL, null);
    await dialog;
    await wait_for_text(driver, "Answer sheet saved.", 60000);
    assert.match(await body_text(driver), new RegExp(target.replaceAll(".", "\\.")));
    await button(driver, "Save Again");

    const [request] = await driver.executeScript("return window.__save_requests");
    assert.deepEqual(request.options, {
      defaultPath: "007_Test_Candidate_One.pdf",
      filters: [{ name: "PDF", extensions: ["pdf"] }],
    });

    const info = execFileSync("pdfinfo", [target]).toString();
    assert.match(info, /Pages:\s+3\n/);
    assert.match(info, /Page size:\s+595\.\d+ x 841\.\d+ pts \(A4\)/);
    const numbers = execFileSync("pdftotext", ["-raw", target, "-"])
      .toString()
      .match(/\d+ \/ \d+/g);
    assert.deepEqual(numbers, ["1 / 3", "2 / 3", "3 / 3"]);
    // The table's dark header band sits in the top fifth of page 1; the lower part of the last page, below the
    // declaration and signatures, is empty: nothing of the page drawn before it shows through.
    const first = render_page(target, 1);
    assert.ok(share_of_dark_pixels(first, 0, Math.round(first.height / 5)) > 0.02);
    const last = render_page(target, 3);
    assert.equal(share_of_dark_pixels(last, Math.round(last.height * 0.55), Math.round(last.height * 0.95)), 0);

    const cancel = cancel_save_dialog();
    await press_button(driver, "Save Again", null);
    await cancel;
    await button(driver, SAVE_LABEL, "", 30000);
    assert.doesNotMatch(await body_text(driver), /Answer sheet saved\./);
  });

  it("shows the host's refusal of an unwritable target and enables the button again", async () => {
    const { driver } = app;
    const dialog = answer_save_dialog("/proc/answer.pdf");
    await press_button(driver, SAVE_LABEL, null);
    await dialog;
    await wait_for_text(driver, "Could not save the PDF: ", 60000);
    assert.ok(await (await button(driver, SAVE_LABEL)).isEnabled());
    assert.ok(!existsSync("/proc/answer.pdf"));
  });

  it("keeps the candidate on the screen after a wrong admin password and lets the invigilator close it", async () => {
    const { driver } = app;
    await press_button(driver, "Back to Home Screen", text_shown("Invigilator check"));
    await type_into(driver, { css: "input[placeholder='Admin password']" }, "wrong");
    await press_button(driver, "Go to home screen", text_shown("Wrong admin password."), { within: IN_DIALOG });
    assert.equal(await path_of(driver), "/completed");

    await type_into(driver, { css: "input[placeholder='Admin password']" }, "quill");
    await press_button(driver, "Go to home screen", path_is("/"), { within: IN_DIALOG });
    await wait_for_text(driver, "Typing test and practice");
    // The session ended: the candidate's home asks for a login again.
    await go_in_page(driver, "/candidate");
    await wait_for_path(driver, "/candidate/login");
  });
});
