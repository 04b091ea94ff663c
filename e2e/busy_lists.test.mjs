// The admin's long lists on a centre with many candidates, in the real program: the rows are read from the database
// a window at a time as the table scrolls, yet every row can be reached, changed and seen in its new place, and an
// export writes every row the filters keep.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, it } from "node:test";
import { launch_busy_centre, numbered_candidates } from "./busy_centre.mjs";
import { choose_option, go_in_page, press_button, text_shown, type_into } from "./page_actions.mjs";
import { answer_save_dialog } from "./save_dialog.mjs";
import { sqlite } from "./sqlite_reader.mjs";

const READ_WORKBOOK = join(import.meta.dirname, "../ui/testing/read_workbook.py");

const CANDIDATES = 700;

// Two tests of one batch each; every candidate is assigned to both, "Not Started", so the list holds the first
// test's batch (candidates by id), then the second's.
const SEED = `INSERT INTO test_master (id, test_name, test_date, duration_minutes, time_display_mode)
  VALUES (1, 'Morning Test', '2026-03-05', 10, 'mmss'), (2, 'Evening Test', '2026-03-06', 10, 'mmss');
INSERT INTO test_batch (id, test_id, batch_name, batch_start_time, batch_end_time)
  VALUES (1, 1, 'Batch One', '09:00', '10:00'), (2, 2, 'Batch One', '17:00', '18:00');
${numbered_candidates(CANDIDATES)}
INSERT INTO candidate_exam (candidate_id, test_id, batch_id, status)
  SELECT id, 1, 1, 'Not Started' FROM candidate UNION ALL SELECT id, 2, 2, 'Not Started' FROM candidate;
-- Everyone took the morning test (their assignment left as it was); net speed 20 to 59 by candidate.
INSERT INTO exam_session (id, candidate_id, test_id, batch_id, start_time, end_time, remaining_seconds, status)
  SELECT id, id, 1, 1, '2026-03-05T04:00:00.000Z', '2026-03-05T04:10:00.000Z', 0, 'Completed' FROM candidate;
INSERT INTO result (session_id, gross_wpm, net_wpm, total_characters, correct_characters, incorrect_characters,
    accuracy_percentage, completed_on, typed_text)
  SELECT id, 22 + id % 40, 20 + id % 40, 500, 480, 20, 96, '2026-03-05T04:10:00.000Z', 'typed' FROM exam_session;`;

/** The candidate rows drawn now, in screen order: [candidate id, test name]. */
const drawn_rows = (driver) =>
  driver.executeScript(
    `return [...document.querySelectorAll("tbody tr[data-candidate-id]")]
       .map((row) => [Number(row.dataset.candidateId), row.cells[6].textContent]);`,
  );

/** Scrolls the candidate table to its top or its bottom. */
const scroll_table = (driver, where) =>
  driver.executeScript(
    `const box = document.querySelector("tbody tr[data-candidate-id]").closest("[data-slot='table-container']");
     box.scrollTop = arguments[0] === "top" ? 0 : box.scrollHeight;`,
    where,
  );

const row_of = (candidate, test) => `//tbody/tr[@data-candidate-id='${candidate}'][td[7][normalize-space()='${test}']]`;

describe("long lists", () => {
  let app;
  let database;
  let scratch;

  before(async () => {
    scratch = mkdtempSync(join(tmpdir(), "kesto lists "));
    ({ app, database } = await launch_busy_centre(SEED));
  });
  after(async () => {
    await app?.close();
    rmSync(scratch, { recursive: true, force: true });
  });

  it("draws only the rows in view, reaches the last row by scrolling, and shows a status change in its place", async () => {
    const { driver } = app;
    await go_in_page(driver, "/candidate-details");
    await driver.wait(async () => (await drawn_rows(driver)).length > 0, 15000, "no candidate row drawn");
    const first = await drawn_rows(driver);
    assert.deepEqual(first[0], [1, "Morning Test"]);
    assert.ok(first.length < 100, `${first.length} rows drawn of ${2 * CANDIDATES}`);

    // The end of the list: the second test's batch, last candidate last, read when it comes into view.
    await scroll_table(driver, "bottom");
    await driver.wait(
      async () => (await drawn_rows(driver)).at(-1)?.join() === `${CANDIDATES},Evening Test`,
      15000,
      "the last row never came into view",
    );

    // Running tests come first: the changed row leaves the end for the top, and the database holds the change.
    await choose_option(
      driver,
      { xpath: `${row_of(CANDIDATES, "Evening Test")}//button[@role='combobox']` },
      "In Progress",
    );
    await driver.wait(
      async () =>
        sqlite(database, `SELECT status FROM candidate_exam WHERE candidate_id = ${CANDIDATES} AND test_id = 2`) ===
        "In Progress",
      10000,
      "the status was not stored",
    );
    await driver.wait(
      async () => (await drawn_rows(driver)).at(-1)?.join() === `${CANDIDATES - 1},Evening Test`,
      15000,
      "the end of the list was not read again after the change",
    );
    await scroll_table(driver, "top");
    await driver.wait(
      async () => (await drawn_rows(driver))[0]?.join() === `${CANDIDATES},Evening Test`,
      15000,
      "the changed row is not at the top",
    );
  });

  it("lists the results a window at a time, yet sums up, searches and exports every one", async () => {
    const { driver } = app;
    await go_in_page(driver, "/reports");
    const rolls = () =>
      driver.executeScript(
        `return [...document.querySelectorAll("tbody tr")].filter((row) => row.cells.length > 1).map((row) => row.cells[0].textContent)`,
      );
    await driver.wait(async () => (await rolls())[0] === "001", 15000, "no result row drawn");
    assert.ok((await rolls()).length < 100, `${(await rolls()).length} rows drawn of ${CANDIDATES}`);
    // The tiles count every result, not the rows read: net speeds run from 20 to 59.
    const tiles = await driver.executeScript("return document.body.innerText");
    assert.match(tiles, new RegExp(`${CANDIDATES}\\s*Results`));
    assert.match(tiles, /59\.0\s*Best net WPM/);

    await driver.executeScript(
      `const box = document.querySelector("tbody tr").closest("[data-slot='table-container']");
       box.scrollTop = box.scrollHeight;`,
    );
    await driver.wait(async () => (await rolls()).at(-1) === String(CANDIDATES), 15000, "the last result never came");

    // A search in the database: "Candidate 7" is 7, 70-79 and 700.
    await type_into(driver, { id: "results-search" }, "candidate 7");
    await driver.wait(
      async () =>
        (await rolls()).join() ===
        ["007", ...Array.from({ length: 10 }, (_, i) => String(70 + i).padStart(3, "0")), "700"].join(),
      15000,
      "the search did not list its twelve",
    );
    await type_into(driver, { id: "results-search" }, "");
    await driver.wait(async () => (await rolls())[0] === "001", 15000, "the list did not come back");

    const file = join(scratch, "every result.xlsx");
    const dialog = answer_save_dialog(file);
    await press_button(driver, "Export to Excel", null);
    await dialog;
    await driver.wait(text_shown(`Saved ${CANDIDATES} results to ${file}`), 30000, "no export message");
    const book = JSON.parse(execFileSync("/usr/bin/python3", [READ_WORKBOOK, file]).toString());
    const rows = book.rows.slice(1).map((row) => row[0][1]);
    assert.equal(rows.length, CANDIDATES);
    assert.deepEqual(
      rows,
      Array.from({ length: CANDIDATES }, (_, i) => String(i + 1).padStart(3, "0")),
    );
  });
});
