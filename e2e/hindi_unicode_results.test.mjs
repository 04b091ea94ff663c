// A Unicode Hindi answer after the exam: the answer sheet, the evaluation sheet, the report and the workbook all
// show the text as typed, read back by independent readers (pdftotext, pdftoppm, sqlite3, openpyxl).
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { copyFileSync, statSync } from "node:fs";
import { join } from "node:path";
import { before, describe, it } from "node:test";
import { wait_for_text } from "./harness.mjs";
import { log_in_candidate } from "./candidate_session.mjs";
import { close_completion_dialog, enter_exam, finish_early, typing_area, TYPING_AREA } from "./exam_actions.mjs";
import {
  candidate_password_hash,
  go_in_page,
  press,
  press_button,
  sign_in_admin,
  wait_for_alert,
} from "./page_actions.mjs";
import { answer_save_dialog } from "./save_dialog.mjs";
import { sqlite } from "./sqlite_reader.mjs";
import { press_us_keys, wait_for_box_value } from "./key_typing.mjs";
import { render_pdf_page, save_screenshot } from "./pictures.mjs";
import { program_for_suite } from "./program_suite.mjs";

const READ_WORKBOOK = join(import.meta.dirname, "../ui/testing/read_workbook.py");
// "भारत एक विशाल देश है।", stored legacy-encoded as every Hindi paper is.
const PAPER = "Hkkjr ,d fo'kky ns'k gSA";
// On Inscript, with the aa of विशाल left out.
const KEYS = "Yejl Sk bfMn osM uw>";
const TYPED = "भारत एक विशल देश है।";
const ROW = "//tbody/tr[td[1][normalize-space()='011']]";

/** Saves a file through the row's button and the native save dialog; returns its path. */
async function save_from_row(driver, scratch, button, name, saved) {
  const file = join(scratch, name);
  const dialog = answer_save_dialog(file);
  await press(driver, { xpath: `${ROW}//button[${button}]` }, null);
  await dialog;
  await wait_for_alert(driver, saved);
  return file;
}

describe("a Unicode Hindi result on paper, on screen and in the workbook", () => {
  const suite = program_for_suite("kesto unicode results ");
  before(() => {
    sqlite(
      suite.database,
      `INSERT INTO test_master (id, test_name, test_date, duration_minutes, time_display_mode, hindi_keyboard,
           evaluation_rules_id)
         VALUES (1, 'हिंदी टंकण परीक्षा', '2026-12-20', 10, 'mmss', 'inscript', 'ssc-2022');
       INSERT INTO test_batch (id, test_id, batch_name, batch_start_time, batch_end_time)
         VALUES (1, 1, 'Batch One', '09:00', '10:00');
       INSERT INTO question_paper (paper_name, language, content) VALUES ('Set A', 'Hindi', '${PAPER.replace(/'/g, "''")}');
       INSERT INTO candidate (id, roll_number, name_english, name_hindi, place_name, language, password_hash, batch_id)
         VALUES (1, '011', 'Asha Verma', 'आशा वर्मा', 'जयपुर', 'Hindi', '${candidate_password_hash("1234")}', 1);
       INSERT INTO candidate_exam (candidate_id, test_id, batch_id, status) VALUES (1, 1, 1, 'Not Started');`,
    );
  });

  it("the candidate types on Inscript and submits; the text is stored in Unicode", async () => {
    const { driver } = suite.app;
    await log_in_candidate(driver, "011", "1234");
    await enter_exam(driver, "Start test");
    await (await typing_area(driver)).click();
    await press_us_keys(driver, KEYS);
    await wait_for_box_value(driver, TYPING_AREA.css, TYPED);
    await finish_early(driver);
    await close_completion_dialog(driver);
    assert.equal(sqlite(suite.database, "SELECT typed_text FROM result"), TYPED);
    const evaluation = JSON.parse(sqlite(suite.database, "SELECT evaluation_json FROM result_evaluation"));
    assert.deepEqual(
      evaluation.mistake_list.map((mistake) => [mistake.passage_text, mistake.typed_text]),
      [["विशाल", "विशल"]],
    );
  });

  it("the report lists it, and its answer sheet, evaluation sheet and workbook show the Unicode text", async () => {
    const { driver } = suite.app;
    await sign_in_admin(driver);
    await go_in_page(driver, "/reports");
    await wait_for_text(driver, "Exam results by test and batch");
    await driver.wait(
      async () =>
        (await driver.executeScript("return document.querySelector('tbody')?.innerText ?? ''")).includes(
          "हिंदी टंकण परीक्षा",
        ),
      10000,
      "the result never listed",
    );
    await save_screenshot(driver, "hindi-unicode-report");

    const sheet = await save_from_row(
      driver,
      suite.scratch,
      "normalize-space()='PDF'",
      "answer.pdf",
      /^Answer sheet saved to /,
    );
    assert.match(execFileSync("pdftotext", ["-raw", sheet, "-"]).toString(), /^1 \/ 1$/m);
    const sheet_image = render_pdf_page(sheet, "hindi-unicode-answer-sheet-from-report");
    assert.ok(statSync(sheet_image).size > 20000, "the answer sheet's page is nearly empty");

    const evaluation = await save_from_row(
      driver,
      suite.scratch,
      "@aria-label='Evaluation sheet'",
      "evaluation.pdf",
      /^Evaluation sheet saved to /,
    );
    assert.match(execFileSync("pdftotext", ["-layout", evaluation, "-"]).toString(), /Evaluation 1 \/ 1/);
    render_pdf_page(evaluation, "hindi-unicode-evaluation-sheet");

    const book_file = join(suite.scratch, "results.xlsx");
    const dialog = answer_save_dialog(book_file);
    await press_button(driver, "Export to Excel", null);
    await dialog;
    await wait_for_alert(driver, /^Saved 1 results? to /);
    const book = JSON.parse(execFileSync("/usr/bin/python3", [READ_WORKBOOK, book_file]).toString());
    const [headers, row] = book.rows;
    const cell = (header) => row[headers.findIndex(([, name]) => name === header)];
    assert.deepEqual(["Name (Hindi)", "Place", "Test", "Language"].map(cell), [
      ["s", "आशा वर्मा"],
      ["s", "जयपुर"],
      ["s", "हिंदी टंकण परीक्षा"],
      ["s", "Hindi"],
    ]);
    if (process.env.KESTO_KEEP_SHEET) copyFileSync(sheet, process.env.KESTO_KEEP_SHEET);
  });
});
