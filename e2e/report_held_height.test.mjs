// The results report, opened again, keeps the page as tall as it last stood while its rows load: the rows then do not
// grow the page, so their frame repaints the table and not the whole window (WebKit repaints everything when the
// page's height changes). Held or not, the table shows the database's rows after a scroll and a search, and a search
// with few rows lets the box shrink to them.
import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { launch_busy_centre, one_batch, SUBMITTED_RESULTS } from "./busy_centre.mjs";
import { wait_for_text } from "./harness.mjs";
import { go_in_page, type_into } from "./page_actions.mjs";
import { sqlite_rows } from "./sqlite_reader.mjs";

const RESULTS = 400;

const SEED = `${one_batch(RESULTS, { status: "Completed", place: "Kota" })}
${SUBMITTED_RESULTS}`;

const SEARCH = { id: "results-search" };

/** The roll numbers of the result rows drawn now, in their order. */
const drawn_rolls = (driver) =>
  driver.executeScript(
    `return [...document.querySelectorAll("tbody tr")].filter((row) => row.cells.length > 1)
       .map((row) => row.cells[0].textContent);`,
  );

const page_height = (driver) => driver.executeScript("return document.documentElement.scrollHeight");

describe("the results report opened again", () => {
  let app;
  let database;

  before(async () => {
    ({ app, database } = await launch_busy_centre(SEED));
  });
  after(async () => {
    await app?.close();
  });

  it("keeps the page's height from its loading frame to its rows, and shows the right rows", async () => {
    const { driver } = app;
    await go_in_page(driver, "/reports");
    await driver.wait(async () => (await drawn_rolls(driver)).length > 0, 15000, "no result row drawn");
    const settled = await page_height(driver);
    assert.ok(
      settled > (await driver.executeScript("return innerHeight")),
      "the report does not reach below the window",
    );

    await go_in_page(driver, "/admin");
    await wait_for_text(driver, "Reports");
    // Each frame of the next visit: whether it shows the "Loading…" line or rows, and the page's height then.
    await driver.executeScript(
      `window.__frames = [];
       const sample = () => {
         if (location.pathname === "/reports") {
           const cells = [...document.querySelectorAll("tbody td")];
           window.__frames.push({ loading: cells.some((cell) => cell.textContent === "Loading…"),
             rows: [...document.querySelectorAll("tbody tr")].filter((row) => row.cells.length > 1).length,
             height: document.documentElement.scrollHeight });
         }
         if (!window.__frames.some((frame) => frame.rows >= 20)) requestAnimationFrame(sample);
       };
       requestAnimationFrame(sample);`,
    );
    await go_in_page(driver, "/reports");
    // The rows in view come first, then the rows around them, and the rows the whole box shows with those.
    await driver.wait(
      async () => (await driver.executeScript("return window.__frames.some((frame) => frame.rows >= 20)")) === true,
      15000,
      "the rows around the view were never drawn",
    );
    const frames = await driver.executeScript("return window.__frames");
    const counts = [...new Set(frames.map((frame) => frame.rows).filter((count) => count > 0))];
    assert.equal(counts.length, 2, `the rows around the view took more than one frame: ${counts.join(", ")}`);
    assert.ok(
      frames.some((frame) => frame.loading),
      `no frame showed the "Loading…" line: ${JSON.stringify(frames)}`,
    );
    for (const frame of frames.filter((frame) => frame.loading || frame.rows === counts[0]))
      assert.equal(frame.height, settled, `the page's height moved while the rows loaded: ${JSON.stringify(frames)}`);

    // Every roll number in the report's order (one test, one batch: by roll number), read by sqlite3.
    const expected = sqlite_rows(
      database,
      `SELECT c.roll_number AS roll FROM result r JOIN exam_session s ON s.id = r.session_id
         JOIN candidate c ON c.id = s.candidate_id ORDER BY c.roll_number`,
    ).map((row) => row.roll);
    const first = await drawn_rolls(driver);
    assert.deepEqual(first, expected.slice(0, first.length));

    // Scrolled to its end, the table draws the last rows, in order.
    await driver.executeScript(
      `const box = document.querySelector("tbody tr").closest("[data-slot='table-container']");
       box.scrollTop = box.scrollHeight;`,
    );
    await driver.wait(
      async () => (await drawn_rolls(driver)).at(-1) === expected.at(-1),
      15000,
      "the last row was never drawn",
    );
    const last = await drawn_rolls(driver);
    assert.deepEqual(last, expected.slice(expected.length - last.length));

    // A search with few rows: exactly those rows, and the box shrinks to them rather than keeping the held height.
    await type_into(driver, SEARCH, "Candidate 333");
    const matching = sqlite_rows(
      database,
      `SELECT roll_number AS roll FROM candidate WHERE name_english LIKE '%Candidate 333%' ORDER BY roll_number`,
    ).map((row) => row.roll);
    await driver.wait(
      async () => (await drawn_rolls(driver)).join() === matching.join(),
      15000,
      "the search did not list the matching rows",
    );
    await driver.wait(
      async () => (await page_height(driver)) < settled,
      5000,
      "the table kept its earlier height after a search with few rows",
    );
  });
});
