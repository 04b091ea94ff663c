// The results report on a centre whose every result was evaluated, in the real program: the first frame with rows
// draws only those in view and the rows around them follow; each row shows its own evaluation, the "Result" choice
// lists in the database exactly the rows it names, and the export writes every result with its evaluation.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, it } from "node:test";
import { launch_busy_centre, one_batch, SUBMITTED_RESULTS } from "./busy_centre.mjs";
import { choose_option, go_in_page, press_button, text_shown } from "./page_actions.mjs";
import { answer_save_dialog } from "./save_dialog.mjs";
import { sqlite_rows } from "./sqlite_reader.mjs";

const READ_WORKBOOK = join(import.meta.dirname, "../ui/testing/read_workbook.py");

const RESULTS = 600;

// One test of one batch; every result evaluated on submit under the test's rules except each seventh, with a later
// re-evaluation of each fifth that turns its outcome round (the newest evaluation is the one that counts), and a
// needs-review outcome for each sixty-seventh.
const SEED = `${one_batch(RESULTS, { status: "Completed" })}
${SUBMITTED_RESULTS}
INSERT INTO result_evaluation (result_id, rules_id, rules_version, origin, error_percent, speed_wpm, final_mistakes,
    qualified, needs_review, evaluated_on)
  SELECT id, 'standard', 1, 'submit', (id % 9) * 1.25, 30, id % 9,
    CASE WHEN id % 67 = 0 THEN NULL ELSE (id % 9 < 6) END, id % 67 = 0, '2026-03-05T04:10:01.000Z'
  FROM result WHERE id % 7 <> 0;
INSERT INTO result_evaluation (result_id, rules_id, rules_version, origin, error_percent, speed_wpm, final_mistakes,
    qualified, needs_review, evaluated_on)
  SELECT result_id, 'standard', 1, 're-evaluation', 0.5, 31, 1, CASE WHEN qualified IS NULL THEN NULL ELSE 1 - qualified END,
    needs_review, '2026-03-06T04:10:01.000Z'
  FROM result_evaluation WHERE result_id % 5 = 0;`;

// What the report must say of each result, by the newest evaluation, read by sqlite3.
const OUTCOMES = `SELECT c.roll_number AS roll,
    CASE WHEN ev.id IS NULL THEN '' ELSE ev.error_percent END AS error,
    CASE WHEN ev.id IS NULL THEN 'Not evaluated' WHEN ev.qualified = 1 THEN 'Qualified'
      WHEN ev.qualified = 0 THEN 'Not qualified' WHEN ev.needs_review = 1 THEN 'Needs review' ELSE 'No limits' END
      AS outcome
  FROM result r JOIN exam_session s ON s.id = r.session_id JOIN candidate c ON c.id = s.candidate_id
  LEFT JOIN result_evaluation ev ON ev.id = (SELECT MAX(id) FROM result_evaluation WHERE result_id = r.id)
  ORDER BY c.roll_number`;

/** The result rows drawn now: [roll number, the Result column's text]. */
const drawn_rows = (driver) =>
  driver.executeScript(
    `const heads = [...document.querySelectorAll("thead th")].map((th) => th.textContent.trim());
     const result = heads.indexOf("Result");
     return [...document.querySelectorAll("tbody tr")].filter((row) => row.cells.length > 1)
       .map((row) => [row.cells[0].textContent, row.cells[result].textContent]);`,
  );

describe("the results report of a busy centre", () => {
  let app;
  let database;
  let scratch;
  let outcomes;

  before(async () => {
    scratch = mkdtempSync(join(tmpdir(), "kesto report "));
    ({ app, database } = await launch_busy_centre(SEED));
    outcomes = sqlite_rows(database, OUTCOMES);
  });
  after(async () => {
    await app?.close();
    rmSync(scratch, { recursive: true, force: true });
  });

  it("draws the rows in view first, then the rows around them, each with its newest evaluation", async () => {
    const { driver } = app;
    // Every change to the page's rows is counted from before the screen opens; and for the first rows, whether any
    // came in a second pass over a table already put in the page (rows added into its body) rather than with it.
    await driver.executeScript(
      `window.__row_counts = [];
       window.__rows_added_later = null;
       const is_row = (node) => node.nodeName === "TR" && node.cells.length > 1;
       new MutationObserver((records) => {
         const count = [...document.querySelectorAll("tbody tr")].filter(is_row).length;
         if (count > 0 && window.__rows_added_later === null)
           window.__rows_added_later = records.filter((record) => record.target.nodeName === "TBODY"
             && [...record.addedNodes].some(is_row)).length;
         if (count > 0 && window.__row_counts.at(-1) !== count) window.__row_counts.push(count);
       }).observe(document.body, { childList: true, subtree: true });`,
    );
    await go_in_page(driver, "/reports");
    await driver.wait(async () => (await drawn_rows(driver)).length > 0, 15000, "no result row drawn");
    // Rows that fit the table's box, its header aside, and one cut by its lower edge.
    const in_view = await driver.executeScript(
      `const box = document.querySelector("tbody tr").closest("[data-slot='table-container']");
       const header = box.querySelector("thead").getBoundingClientRect().height;
       const row = [...box.querySelectorAll("tbody tr")].find((tr) => tr.cells.length > 1).getBoundingClientRect().height;
       return Math.ceil((box.clientHeight - header) / row);`,
    );
    await driver.wait(
      async () => (await driver.executeScript("return window.__row_counts.at(-1)")) >= in_view + 10,
      10000,
      "the rows around the view were never drawn",
    );
    const counts = await driver.executeScript("return window.__row_counts");
    assert.ok(counts[0] <= in_view + 1, `the first frame drew ${counts[0]} rows for ${in_view} in view`);
    // Where the "Loading…" line stood tells where the rows' box starts: no empty box is drawn and measured first.
    assert.equal(
      await driver.executeScript("return window.__rows_added_later"),
      0,
      "the first rows took a second pass",
    );

    const expected = new Map(outcomes.map((row) => [row.roll, row.outcome]));
    const drawn = await drawn_rows(driver);
    for (const [roll, shown] of drawn) assert.ok(shown.includes(expected.get(roll)), `${roll}: ${shown}`);
    assert.ok(new Set(drawn.map(([, shown]) => shown.trim())).size > 1, "every drawn row says the same");
  });

  it("lists each Result choice from the database and exports every result with its evaluation", async () => {
    const { driver } = app;
    await go_in_page(driver, "/reports");
    await driver.wait(async () => (await drawn_rows(driver)).length > 0, 15000, "no result row drawn");
    const needing_review = outcomes.filter((row) => row.outcome === "Needs review").map((row) => row.roll);
    // Few enough to be drawn at once.
    assert.ok(needing_review.length > 1 && needing_review.length < 10);
    await choose_option(driver, { id: "results-qualification" }, "Needs review");
    await driver.wait(
      async () => (await drawn_rows(driver)).map(([roll]) => roll).join() === needing_review.join(),
      15000,
      "the Result choice did not list the rows needing review",
    );
    await choose_option(driver, { id: "results-qualification" }, "All results");
    await driver.wait(async () => (await drawn_rows(driver)).length > needing_review.length, 15000);

    const file = join(scratch, "every result.xlsx");
    const dialog = answer_save_dialog(file);
    await press_button(driver, "Export to Excel", null);
    await dialog;
    await driver.wait(text_shown(`Saved ${RESULTS} results to ${file}`), 30000, "no export message");
    const book = JSON.parse(execFileSync("/usr/bin/python3", [READ_WORKBOOK, file]).toString());
    const header = book.rows[0].map(([, value]) => value);
    const column = (name) => book.rows.slice(1).map((row) => row[header.indexOf(name)][1]);
    assert.deepEqual(
      column("Roll No."),
      outcomes.map((row) => row.roll),
    );
    assert.deepEqual(
      column("Result"),
      outcomes.map((row) => (row.outcome === "Not evaluated" ? "" : row.outcome)),
    );
    assert.deepEqual(
      column("Error %"),
      outcomes.map((row) => row.error),
    );
  });
});
