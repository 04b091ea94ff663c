import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { createHash, randomBytes } from "node:crypto";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, it } from "node:test";
import { invoke_from_page, launch_app, wait_for_text } from "./harness.mjs";
import {
  button,
  choose_option,
  find,
  go_in_page,
  path_is,
  press,
  press_button,
  sign_in_admin,
  text_shown,
  type_into,
  dialog_open,
  alerts,
  wait_for_alert,
} from "./page_actions.mjs";
import { answer_save_dialog, cancel_save_dialog } from "./save_dialog.mjs";
import { sqlite } from "./sqlite_reader.mjs";

const READ_WORKBOOK = join(import.meta.dirname, "../ui/testing/read_workbook.py");
const IN_DIALOG = "//*[@role='dialog' or @role='alertdialog']";
const SEARCH = { id: "results-search" };
const PRACTICE_FILTER = { css: "input[placeholder='Filter by name or passage']" };
const LONG_TITLE = "Notice to all staff regarding the annual leave plan for 2026"; // 60 characters
const FULL_CELL = "क".repeat(32767);
const RESULT_HEADERS = [
  "Roll No.",
  "Name (English)",
  "Name (Hindi)",
  "Place",
  "Language",
  "Test",
  "Test Date",
  "Batch",
  "Seat",
  "Remark",
  "Extra Minutes",
  "Gross WPM",
  "Net WPM",
  "Accuracy %",
  "Total Chars",
  "Correct",
  "Incorrect",
  "Pauses",
  "Paused Time",
  "Evaluation Rules",
  "Mistakes",
  "Error %",
  "Speed (rules)",
  "Result",
  "Completed On",
];
const PRACTICE_HEADERS = [
  "Date",
  "Name",
  "Passage",
  "Language",
  "Time Limit",
  "Time Taken",
  "Gross WPM",
  "Net WPM",
  "Accuracy %",
];

/** openpyxl's view of a workbook (and the cell types in its XML), by the Debian python that has it. */
const read_workbook = (file) => JSON.parse(execFileSync("/usr/bin/python3", [READ_WORKBOOK, file]).toString());
// SheetJS stores a width of n characters as OOXML's (n * 6 + 5) / 6 with 6 px per digit.
const characters = (width) => Math.round(((width * 6 - 5) / 6) * 100) / 100;

/** The stored form of a candidate password, as the program writes it. */
function password_hash(password) {
  const salt = randomBytes(16).toString("hex");
  return `sha256$${salt}$${createHash("sha256").update(`${salt}:${password}`).digest("hex")}`;
}

/** Two tests of one batch each (the Devanagari one newer), an English paper, one candidate per test, passages. */
function seed(database) {
  sqlite(
    database,
    `INSERT INTO test_master (id, test_name, test_date, duration_minutes, time_display_mode)
       VALUES (1, 'Final Test 2', '2026-03-05', 10, 'mmss'), (2, 'परीक्षा', '2026-03-06', 10, 'mmss');
     INSERT INTO test_batch (id, test_id, batch_name, batch_start_time, batch_end_time)
       VALUES (1, 1, 'Batch One', '09:00', '10:00'), (2, 2, 'Batch One', '11:00', '12:00');
     INSERT INTO test_invigilator (test_id, invigilator_name, post_name)
       VALUES (1, 'Ravi Sharma', 'Section Officer'), (2, 'Meena Gupta', 'Assistant');
     INSERT INTO question_paper (paper_name, language, content) VALUES ('Set A', 'English', 'line one line two');
     INSERT INTO candidate (id, roll_number, name_english, name_hindi, place_name, language, password_hash, batch_id)
       VALUES (1, '001', '=1+1', 'राम', 'Jaipur', 'English', '${password_hash("1111")}', 1),
              (2, '002', 'SUNITA VERMA', 'सुनीता', 'Ajmer', 'English', '${password_hash("2222")}', 2);
     INSERT INTO candidate_exam (candidate_id, test_id, batch_id, status)
       VALUES (1, 1, 1, 'Not Started'), (2, 2, 2, 'Not Started');
     INSERT INTO practice_master (title, language, content, difficulty_level)
       VALUES ('+cmd', 'English', 'abc def', 'Easy'), ('${LONG_TITLE}', 'English', 'abc def', 'Easy');`,
  );
}

/** Records every save-dialog request the page makes, passing it on unchanged. */
const RECORD_SAVE_REQUESTS = `
  const host = window.__KESTO_HOST__;
  if (!window.__save_requests) {
    const invoke = host.invoke.bind(host);
    host.invoke = (command, args, options) => {
      if (command === "plugin:dialog|save") window.__save_requests.push(args.options.defaultPath);
      return invoke(command, args, options);
    };
  }
  window.__save_requests = [];`;
const save_requests = (driver) => driver.executeScript("return window.__save_requests");

const first_cells = (driver) =>
  driver.executeScript(
    "return [...document.querySelectorAll('tbody tr:not([aria-hidden])')].map((r) => r.cells[0].innerText)",
  );
const tiles = (driver) =>
  driver.executeScript(
    "return [...document.querySelectorAll('[data-slot=summary-tile]')].map((t) => t.innerText.replace(/\\s+/g, ' ').trim())",
  );

/** Clicks a button that opens the save dialog and answers it; `path` null cancels. */
async function save_through_dialog(driver, open, path) {
  const dialog = path === null ? cancel_save_dialog() : answer_save_dialog(path);
  await open();
  await dialog;
}

async function take_exam(driver, roll, password, typed) {
  await go_in_page(driver, "/candidate/login");
  await type_into(driver, { id: "candidate-roll" }, roll);
  await type_into(driver, { id: "candidate-password" }, password);
  await press_button(driver, "Log in", path_is("/candidate"));
  await press_button(driver, "Start test", dialog_open);
  await press_button(driver, "Start test", path_is("/exam"), { within: IN_DIALOG });
  await (await find(driver, { css: "textarea[aria-label='Typing area']" }, 15000)).sendKeys(typed);
  await press_button(driver, "Finish Exam", dialog_open);
  await press_button(driver, "Yes, Finish Now", null, { within: IN_DIALOG });
  await press(driver, { xpath: `${IN_DIALOG}//button[normalize-space()='OK']` }, path_is("/completed"), {
    timeout: 15000,
  });
}

/** The logged-in candidate practises the passage with the time limit and finishes after typing. */
async function practise(driver, title, limit, typed) {
  await go_in_page(driver, "/candidate/practice");
  await press(driver, { xpath: `//*[@data-slot='passage-row'][.//span[normalize-space()='${title}']]` }, null);
  await choose_option(
    driver,
    { xpath: "//*[@data-slot='card'][.//*[normalize-space()='Session']]//button[@role='combobox']" },
    limit,
  );
  await press_button(driver, "Start practice", null);
  await (await find(driver, { css: "textarea[aria-label='Typing box']" }, 10000)).sendKeys(typed);
  await press_button(driver, "Finish", text_shown("Practice complete"));
}

describe("reports after two exams and two practice attempts", () => {
  let app;
  let scratch;
  let database;
  before(async () => {
    app = await launch_app();
    scratch = mkdtempSync(join(tmpdir(), "kesto reports "));
    database = join(app.data_folder, "typingtest.db");
    await wait_for_text(app.driver, "Typing test and practice");
    seed(database);
  });
  after(async () => {
    await app?.close();
    rmSync(scratch, { recursive: true, force: true });
  });

  it("two candidates each take their exam and practise once", async () => {
    const { driver } = app;
    await take_exam(driver, "1", "1111", "line one line");
    await practise(driver, "+cmd", "5 minutes", "abc");
    await take_exam(driver, "2", "2222", "line one");
    await practise(driver, LONG_TITLE, "No limit", "abc de");
    assert.equal(sqlite(database, "SELECT COUNT(*) FROM result"), "2");
    assert.equal(
      sqlite(database, "SELECT typist_name, passage_title, duration_seconds FROM practice_result ORDER BY id"),
      `=1+1|+cmd|300\nSUNITA VERMA|${LONG_TITLE}|0`,
    );
    // The second result as one stored before typed texts were kept.
    sqlite(
      database,
      "UPDATE result SET typed_text = NULL WHERE session_id = (SELECT id FROM exam_session WHERE candidate_id = 2)",
    );
  });

  it("lists the newer test first and filters by test and by search", async () => {
    const { driver } = app;
    await sign_in_admin(driver);
    await go_in_page(driver, "/reports");
    await wait_for_text(driver, "Exam results by test and batch");
    await driver.wait(async () => (await first_cells(driver)).join() === "002,001", 10000, "results never listed");

    await choose_option(driver, { id: "results-test" }, "Final Test 2");
    await driver.wait(async () => (await first_cells(driver)).join() === "001", 5000);
    // The speeds are whatever was typed; the count and the candidates done are known.
    const [count, average, best, done] = await tiles(driver);
    assert.deepEqual([count, done], ["1 Results", "1 / 1 Candidates done"]);
    assert.match(average, /^\d+\.\d Average net WPM$/);
    assert.match(best, /^\d+\.\d Best net WPM$/);
    await choose_option(driver, { id: "results-test" }, "All tests");
    await type_into(driver, SEARCH, "sunita");
    await driver.wait(async () => (await first_cells(driver)).join() === "002", 5000);
    await type_into(driver, SEARCH, "ajmer");
    await driver.wait(async () => (await first_cells(driver)).join() === "002", 5000);
    await type_into(driver, SEARCH, "");
    await driver.wait(async () => (await first_cells(driver)).length === 2, 5000);
  });

  it("exports the results through the save dialog, and a cancelled dialog says nothing", async () => {
    const { driver } = app;
    await driver.executeScript(RECORD_SAVE_REQUESTS);
    await save_through_dialog(driver, () => press_button(driver, "Export to Excel", null), null);
    await driver.wait(async () => (await button(driver, "Export to Excel")).isEnabled(), 10000);
    assert.deepEqual(await alerts(driver), []);

    const file = join(scratch, "all results.xlsx");
    await save_through_dialog(driver, () => press_button(driver, "Export to Excel", null), file);
    await wait_for_alert(driver, `Saved 2 results to ${file}`);
    await choose_option(driver, { id: "results-test" }, "Final Test 2");
    await save_through_dialog(driver, () => press_button(driver, "Export to Excel", null), null);
    await choose_option(driver, { id: "results-test" }, "परीक्षा");
    await save_through_dialog(driver, () => press_button(driver, "Export to Excel", null), null);
    assert.deepEqual(await save_requests(driver), [
      "results_all_tests.xlsx",
      "results_all_tests.xlsx",
      "results_Final_Test_2.xlsx",
      "results_test.xlsx",
    ]);

    const book = read_workbook(file);
    assert.deepEqual(book.sheets, ["Results"]);
    assert.deepEqual(
      book.rows[0].map(([, header]) => header),
      RESULT_HEADERS,
    );
    assert.deepEqual(
      book.rows.slice(1).map((row) => row.slice(0, 10).map(([, value]) => value)),
      [
        ["002", "SUNITA VERMA", "सुनीता", "Ajmer", "English", "परीक्षा", "6/3/2026", "Batch One", "This PC", ""],
        ["001", "=1+1", "राम", "Jaipur", "English", "Final Test 2", "5/3/2026", "Batch One", "This PC", ""],
      ],
    );
    // The figures are those stored, as numbers.
    const stored = sqlite(
      database,
      `SELECT r.gross_wpm, r.net_wpm, r.accuracy_percentage, r.total_characters, r.correct_characters,
         r.incorrect_characters FROM result r JOIN exam_session s ON s.id = r.session_id ORDER BY s.candidate_id DESC`,
    )
      .split("\n")
      .map((line) => line.split("|").map(Number));
    assert.deepEqual(
      book.rows.slice(1).map((row) => row[10]),
      [
        ["n", 0],
        ["n", 0],
      ],
    );
    assert.deepEqual(
      book.rows.slice(1).map((row) => row.slice(11, 17)),
      stored.map((values) => values.map((value) => ["n", value])),
    );
    assert.deepEqual(book.cell_kinds, ["n", "s"]);
    assert.equal(book.formulas, 0);
    assert.equal(characters(book.widths.N), 12, "Accuracy % with short values");
  });

  it("saves an answer sheet from a row, also for a result whose typed text was not stored", async () => {
    const { driver } = app;
    await choose_option(driver, { id: "results-test" }, "All tests");
    await driver.executeScript(RECORD_SAVE_REQUESTS);
    const pdf = { xpath: "//tbody/tr[td[1][normalize-space()='002']]//button[normalize-space()='PDF']" };
    assert.equal(
      await (await find(driver, pdf)).getAttribute("title"),
      "Typed text was not stored for exams taken before this update",
    );
    const file = join(scratch, "answer sheet.pdf");
    await save_through_dialog(driver, () => press(driver, pdf, null), file);
    await wait_for_alert(driver, `Answer sheet saved to ${file}`);
    assert.deepEqual(await save_requests(driver), ["002_SUNITA_VERMA.pdf"]);
    assert.match(execFileSync("pdfinfo", [file]).toString(), /Pages:\s+1\n/);
    assert.match(execFileSync("pdftotext", ["-raw", file, "-"]).toString(), /^1 \/ 1$/m);
    const other = await find(driver, {
      xpath: "//tbody/tr[td[1][normalize-space()='001']]//button[normalize-space()='PDF']",
    });
    assert.equal(await other.getAttribute("title"), "Save PDF");
  });

  it("exports the practice history as shown, formulas and all as plain text", async () => {
    const { driver } = app;
    await press_button(driver, "Practice history", text_shown("Practice sessions"));
    await driver.wait(async () => (await first_cells(driver)).length === 2, 10000, "practice never listed");
    await driver.executeScript(RECORD_SAVE_REQUESTS);
    const file = join(scratch, "practice.xlsx");
    await save_through_dialog(driver, () => press_button(driver, "Export", null), file);
    await wait_for_alert(driver, `Saved to ${file}`);
    assert.deepEqual(await save_requests(driver), ["practice_history.xlsx"]);

    const book = read_workbook(file);
    assert.deepEqual(book.sheets, ["Practice"]);
    assert.deepEqual(
      book.rows[0].map(([, header]) => header),
      PRACTICE_HEADERS,
    );
    // Newest first.
    assert.deepEqual(
      book.rows.slice(1).map((row) => row.slice(1, 5).map(([type, value]) => `${type}:${value}`)),
      [
        ["s:SUNITA VERMA", `s:${LONG_TITLE}`, "s:English", "s:No limit"],
        ["s:=1+1", "s:+cmd", "s:English", "s:05:00"],
      ],
    );
    assert.deepEqual(
      book.rows.slice(1).map((row) => row.slice(6).map(([type]) => type)),
      [
        ["n", "n", "n"],
        ["n", "n", "n"],
      ],
    );
    assert.equal(book.formulas, 0);
    assert.equal(characters(book.widths.C), 40, "a 60-character passage title");
    assert.equal(characters(book.widths.I), 12, "Accuracy % with short values");

    // The filter narrows the export to what it shows.
    await type_into(driver, PRACTICE_FILTER, "+CMD");
    await driver.wait(async () => (await first_cells(driver)).length === 1, 5000);
    const filtered = join(scratch, "filtered.xlsx");
    await save_through_dialog(driver, () => press_button(driver, "Export", null), filtered);
    await wait_for_alert(driver, `Saved to ${filtered}`);
    assert.equal(read_workbook(filtered).rows.length, 2);
  });

  it("lists and exports only the 500 newest practice attempts, a full 32,767-character cell among them", async () => {
    const { driver } = app;
    const reply = await invoke_from_page(driver, "plugin:sql|execute", {
      db: "sqlite:typingtest.db",
      query: `WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 498)
        INSERT INTO practice_result (passage_id, passage_title, language, typist_name, duration_seconds,
          elapsed_seconds, gross_wpm, net_wpm, accuracy_percentage, completed_on)
        SELECT 1, CASE WHEN i = 1 THEN $1 ELSE 'Passage ' || i END, 'English', '@SUM(A1)', 0, 60, 30, 25, 90,
          '2026-03-08T06:00:00.000Z' FROM n`,
      values: [FULL_CELL],
    });
    assert.ok(reply.ok, reply.error);
    await press_button(driver, "Exam results", null);
    await press_button(driver, "Practice history", text_shown("Passage 498"));
    const file = join(scratch, "newest.xlsx");
    await save_through_dialog(driver, () => press_button(driver, "Export", null), file);
    await wait_for_alert(driver, `Saved to ${file}`);
    const rows = read_workbook(file).rows.slice(1);
    const titles = rows.map((row) => row[2][1]);
    // 498 new attempts and the two real ones make 500; nothing older is left to drop, so check the order and ends.
    assert.equal(rows.length, 500);
    assert.deepEqual(
      [titles[0], titles[497] === FULL_CELL, rows[497][1], titles[499]],
      ["Passage 498", true, ["s", "@SUM(A1)"], "+cmd"],
    );
    // One more attempt pushes the oldest out.
    await invoke_from_page(driver, "plugin:sql|execute", {
      db: "sqlite:typingtest.db",
      query: `INSERT INTO practice_result (passage_id, passage_title, language, typist_name, duration_seconds,
          elapsed_seconds, gross_wpm, net_wpm, accuracy_percentage, completed_on)
        VALUES (1, 'Newest', 'English', 'Ravi', 0, 60, 30, 25, 90, '2026-03-09T06:00:00.000Z')`,
      values: [],
    });
    await press_button(driver, "Exam results", null);
    await press_button(driver, "Practice history", text_shown("Newest"));
    const again = join(scratch, "newest again.xlsx");
    await save_through_dialog(driver, () => press_button(driver, "Export", null), again);
    await wait_for_alert(driver, `Saved to ${again}`);
    const latest = read_workbook(again)
      .rows.slice(1)
      .map((row) => row[2][1]);
    assert.deepEqual([latest.length, latest[0], latest.includes("+cmd")], [500, "Newest", false]);
  });
});
