import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, it } from "node:test";
import { invoke_from_page, launch_app, wait_for_text } from "./harness.mjs";
import { button, find, go_in_page, sign_in_admin, type_into } from "./page_actions.mjs";
import { answer_save_dialog, cancel_save_dialog } from "./save_dialog.mjs";

const READ_WORKBOOK = join(import.meta.dirname, "../ui/testing/read_workbook.py");
const SEARCH = { id: "results-search" };
const PRACTICE_FILTER = { css: "input[placeholder='Filter by name or passage']" };
const LONG_TITLE = "Notice to all staff regarding the annual leave plan for 2026"; // 60 characters
const FULL_CELL = "क".repeat(32767);

/** openpyxl's view of a workbook (and the cell types in its XML), by the Debian python that has it. */
const read_workbook = (file) => JSON.parse(execFileSync("/usr/bin/python3", [READ_WORKBOOK, file]).toString());
// SheetJS stores a width of n characters as OOXML's (n * 6 + 5) / 6 with 6 px per digit.
const characters = (width) => Math.round(((width * 6 - 5) / 6) * 100) / 100;

const alerts = (driver) =>
  driver.executeScript("return [...document.querySelectorAll('[role=alert] p')].map((a) => a.innerText.trim())");
const table_rolls = (driver) =>
  driver.executeScript(
    "return [...document.querySelectorAll('tbody tr:not([aria-hidden])')].map((r) => r.cells[0].innerText)",
  );
const tiles = (driver) =>
  driver.executeScript(
    "return [...document.querySelectorAll('[data-slot=summary-tile]')].map((t) => t.innerText.replace(/\\s+/g, ' ').trim())",
  );

async function sql(driver, query, values = []) {
  const reply = await invoke_from_page(driver, "plugin:sql|execute", { db: "sqlite:typingtest.db", query, values });
  assert.ok(reply.ok, reply.error);
  return reply.value[1];
}

async function choose(driver, trigger_id, option) {
  await (await find(driver, { id: trigger_id })).click();
  await (await find(driver, { xpath: `//*[@role='option'][normalize-space()='${option}']` })).click();
}

async function wait_for_alert(driver, message) {
  try {
    await driver.wait(async () => (await alerts(driver)).includes(message), 30000);
  } catch {
    throw new Error(`no alert "${message}"; shown: ${JSON.stringify(await alerts(driver))}`);
  }
}

/** Clicks a button that opens the save dialog and answers it; `path` null cancels. */
async function save_through_dialog(driver, open, path) {
  const dialog = path === null ? cancel_save_dialog() : answer_save_dialog(path);
  await open();
  await dialog;
}

describe("reports", () => {
  let app;
  let scratch;
  before(async () => {
    app = await launch_app();
    scratch = mkdtempSync(join(tmpdir(), "kesto reports "));
    await wait_for_text(app.driver, "Typing test and practice");
  });
  after(async () => {
    await app?.close();
    rmSync(scratch, { recursive: true, force: true });
  });

  it("after two exams and two practice attempts: filters, exports both tabs and saves an answer sheet", async () => {
    const { driver } = app;
    await sign_in_admin(driver);

    // Two tests of one batch each, and one exam taken in each, stored as the exam screen stores them.
    const exams = [
      ["Final Test 2", "2026-03-05", "001", "=1+1", "राम", "Jaipur", 41.25, 97.5, "The quick brown fox."],
      ["परीक्षा", "2026-03-06", "002", "SUNITA VERMA", "सुनीता", "Ajmer", 30, 90, null],
    ];
    for (const [test_name, test_date, roll, name, hindi, place, net, accuracy, typed] of exams) {
      const test_id = await sql(
        driver,
        "INSERT INTO test_master (test_name, test_date, duration_minutes, time_display_mode) VALUES ($1, $2, 10, 'mmss')",
        [test_name, test_date],
      );
      const batch_id = await sql(
        driver,
        "INSERT INTO test_batch (test_id, batch_name, batch_start_time, batch_end_time) VALUES ($1, 'Batch One', '09:00', '10:00')",
        [test_id],
      );
      await sql(
        driver,
        "INSERT INTO test_invigilator (test_id, invigilator_name, post_name) VALUES ($1, 'R. Sharma', 'Clerk')",
        [test_id],
      );
      const candidate_id = await sql(
        driver,
        `INSERT INTO candidate (roll_number, name_english, name_hindi, place_name, batch_id, language, password_hash)
         VALUES ($1, $2, $3, $4, $5, 'English', 'x')`,
        [roll, name, hindi, place, batch_id],
      );
      await sql(
        driver,
        "INSERT INTO candidate_exam (candidate_id, test_id, batch_id, status) VALUES ($1, $2, $3, 'Completed')",
        [candidate_id, test_id, batch_id],
      );
      const session_id = await sql(
        driver,
        `INSERT INTO exam_session (candidate_id, test_id, batch_id, start_time, end_time, remaining_seconds, status)
         VALUES ($1, $2, $3, '2026-03-05T04:00:00.000Z', '2026-03-05T04:10:00.000Z', 0, 'Completed')`,
        [candidate_id, test_id, batch_id],
      );
      await sql(
        driver,
        `INSERT INTO result (session_id, gross_wpm, net_wpm, total_characters, correct_characters, incorrect_characters,
           accuracy_percentage, completed_on, typed_text) VALUES ($1, $2, $3, 500, 480, 20, $4, '2026-03-05T04:10:00.000Z', $5)`,
        [session_id, net + 2, net, accuracy, typed],
      );
    }
    for (const [title, typist, limit] of [
      [LONG_TITLE, "+cmd", 300],
      [FULL_CELL, "@SUM(A1)", 0],
    ])
      await sql(
        driver,
        `INSERT INTO practice_result (passage_id, passage_title, language, typist_name, duration_seconds, elapsed_seconds,
           gross_wpm, net_wpm, total_characters, correct_characters, incorrect_characters, accuracy_percentage, completed_on)
         VALUES (1, $1, 'English', $2, $3, 125, 35.5, 30.25, 100, 95, 5, 95, '2026-03-07T06:00:00.000Z')`,
        [title, typist, limit],
      );

    await go_in_page(driver, "/reports");
    await wait_for_text(driver, "Exam results by test and batch");
    // The newer test (the Devanagari one) first.
    await driver.wait(async () => (await table_rolls(driver)).join() === "002,001", 10000, "results never listed");

    await choose(driver, "results-test", "Final Test 2");
    await driver.wait(async () => (await table_rolls(driver)).join() === "001", 5000);
    assert.deepEqual(await tiles(driver), [
      "1 Results",
      "41.3 Average net WPM",
      "41.3 Best net WPM",
      "1 / 1 Candidates done",
    ]);
    await choose(driver, "results-test", "All tests");
    await type_into(driver, SEARCH, "sunita");
    await driver.wait(async () => (await table_rolls(driver)).join() === "002", 5000);
    await type_into(driver, SEARCH, "");
    await driver.wait(async () => (await table_rolls(driver)).length === 2, 5000);

    // A cancelled dialog writes nothing and says nothing.
    await save_through_dialog(driver, async () => (await button(driver, "Export to Excel")).click(), null);
    await driver.wait(async () => (await button(driver, "Export to Excel")).isEnabled(), 10000);
    assert.deepEqual(await alerts(driver), []);

    const results_file = join(scratch, "all results.xlsx");
    await save_through_dialog(driver, async () => (await button(driver, "Export to Excel")).click(), results_file);
    await wait_for_alert(driver, `Saved 2 results to ${results_file}`);
    const results = read_workbook(results_file);
    assert.deepEqual(results.sheets, ["Results"]);
    assert.deepEqual(
      results.rows[0].map(([, header]) => header),
      [
        "Roll No.",
        "Name (English)",
        "Name (Hindi)",
        "Place",
        "Language",
        "Test",
        "Test Date",
        "Batch",
        "Remark",
        "Gross WPM",
        "Net WPM",
        "Accuracy %",
        "Total Chars",
        "Correct",
        "Incorrect",
        "Completed On",
      ],
    );
    assert.deepEqual(results.rows[2].slice(0, 6), [
      ["s", "001"],
      ["s", "=1+1"],
      ["s", "राम"],
      ["s", "Jaipur"],
      ["s", "English"],
      ["s", "Final Test 2"],
    ]);
    assert.deepEqual(results.rows[2].slice(9, 15), [
      ["n", 43.25],
      ["n", 41.25],
      ["n", 97.5],
      ["n", 500],
      ["n", 480],
      ["n", 20],
    ]);
    assert.deepEqual(results.cell_kinds, ["n", "s"]);
    assert.equal(results.formulas, 0);
    assert.equal(characters(results.widths.L), 12, "Accuracy % with short values");

    // The answer sheet of the row whose typed text was never stored.
    const sheet_file = join(scratch, "answer sheet.pdf");
    const pdf_button = await find(driver, { xpath: "//tbody/tr[td[1][normalize-space()='002']]//button" });
    assert.equal(
      await pdf_button.getAttribute("title"),
      "Typed text was not stored for exams taken before this update",
    );
    await save_through_dialog(driver, () => pdf_button.click(), sheet_file);
    await wait_for_alert(driver, `Answer sheet saved to ${sheet_file}`);
    assert.match(execFileSync("pdfinfo", [sheet_file]).toString(), /Pages:\s+1\n/);
    assert.match(execFileSync("pdftotext", [sheet_file, "-"]).toString(), /^1 ?\/ ?1$/m);

    // The practice history.
    await (await button(driver, "Practice history")).click();
    await wait_for_text(driver, "Practice sessions");
    await driver.wait(async () => (await table_rolls(driver)).length === 2, 10000, "practice never listed");
    const practice_file = join(scratch, "practice.xlsx");
    await save_through_dialog(driver, async () => (await button(driver, "Export")).click(), practice_file);
    await wait_for_alert(driver, `Saved to ${practice_file}`);
    const practice = read_workbook(practice_file);
    assert.deepEqual(practice.sheets, ["Practice"]);
    assert.deepEqual(
      practice.rows[0].map(([, header]) => header),
      ["Date", "Name", "Passage", "Language", "Time Limit", "Time Taken", "Gross WPM", "Net WPM", "Accuracy %"],
    );
    // Newest first: the full-cell title, then the long one.
    assert.deepEqual(practice.rows[1].slice(1, 9), [
      ["s", "@SUM(A1)"],
      ["s", FULL_CELL],
      ["s", "English"],
      ["s", "No limit"],
      ["s", "02:05"],
      ["n", 35.5],
      ["n", 30.25],
      ["n", 95],
    ]);
    assert.deepEqual(practice.rows[2].slice(1, 5), [
      ["s", "+cmd"],
      ["s", LONG_TITLE],
      ["s", "English"],
      ["s", "05:00"],
    ]);
    assert.equal(practice.formulas, 0);
    assert.equal(characters(practice.widths.C), 40, "a passage title past 38 characters");
    assert.equal(characters(practice.widths.I), 12, "Accuracy % with short values");

    // The filter narrows the export to what it shows.
    await type_into(driver, PRACTICE_FILTER, "+CMD");
    await driver.wait(async () => (await table_rolls(driver)).length === 1, 5000);
    const filtered_file = join(scratch, "filtered.xlsx");
    await save_through_dialog(driver, async () => (await button(driver, "Export")).click(), filtered_file);
    await wait_for_alert(driver, `Saved to ${filtered_file}`);
    assert.equal(read_workbook(filtered_file).rows.length, 2);

    // Past 500 attempts only the newest 500 are listed and exported.
    await sql(
      driver,
      `WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 499)
       INSERT INTO practice_result (passage_id, passage_title, language, typist_name, duration_seconds, elapsed_seconds,
         gross_wpm, net_wpm, accuracy_percentage, completed_on)
       SELECT 1, 'Passage ' || i, 'English', 'Ravi', 0, 60, 30, 25, 90, '2026-03-08T06:00:00.000Z' FROM n`,
    );
    await (await button(driver, "Exam results")).click();
    await (await button(driver, "Practice history")).click();
    await wait_for_text(driver, "Passage 499");
    const newest_file = join(scratch, "newest.xlsx");
    await save_through_dialog(driver, async () => (await button(driver, "Export")).click(), newest_file);
    await wait_for_alert(driver, `Saved to ${newest_file}`);
    const newest = read_workbook(newest_file).rows;
    assert.equal(newest.length, 501);
    const titles = newest.slice(1).map((row) => row[2][1]);
    // The oldest attempt, the long title, is the one left out.
    assert.deepEqual([titles[0], titles[499] === FULL_CELL, titles.includes(LONG_TITLE)], ["Passage 499", true, false]);
  });
});
