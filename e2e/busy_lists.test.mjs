// The admin's long lists on a centre with many candidates, in the real program: the rows are read from the database
// a window at a time as the table scrolls, yet every row can be reached, changed and seen in its new place.
import assert from "node:assert/strict";
import { join } from "node:path";
import { after, before, describe, it } from "node:test";
import { launch_app, wait_for_text } from "./harness.mjs";
import { choose_option, go_in_page, sign_in_admin } from "./page_actions.mjs";
import { sqlite } from "./sqlite_reader.mjs";

const CANDIDATES = 700;

// Two tests of one batch each; every candidate is assigned to both, "Not Started", so the list holds the first
// test's batch (candidates by id), then the second's.
const SEED = `BEGIN;
INSERT INTO test_master (id, test_name, test_date, duration_minutes, time_display_mode)
  VALUES (1, 'Morning Test', '2026-03-05', 10, 'mmss'), (2, 'Evening Test', '2026-03-06', 10, 'mmss');
INSERT INTO test_batch (id, test_id, batch_name, batch_start_time, batch_end_time)
  VALUES (1, 1, 'Batch One', '09:00', '10:00'), (2, 2, 'Batch One', '17:00', '18:00');
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ${CANDIDATES})
INSERT INTO candidate (id, roll_number, name_english, mobile_number, language, password_hash, remark)
  SELECT i, printf('%03d', i), 'Candidate ' || i, '9000000000', 'English', 'x', '' FROM n;
INSERT INTO candidate_exam (candidate_id, test_id, batch_id, status)
  SELECT id, 1, 1, 'Not Started' FROM candidate UNION ALL SELECT id, 2, 2, 'Not Started' FROM candidate;
COMMIT;`;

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

describe("long candidate list", () => {
  let app;
  let database;

  before(async () => {
    app = await launch_app();
    await wait_for_text(app.driver, "Typing test and practice", 20000);
    database = join(app.data_folder, "typingtest.db");
    sqlite(database, SEED);
    await sign_in_admin(app.driver);
  });
  after(() => app?.close());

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
});
