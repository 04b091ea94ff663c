// A busy centre's dashboard and candidate list in the real program, watched from before each screen opens: the
// dashboard's live view draws in its first frame only the rows its box shows and the rest as they scroll in, each as
// sqlite3 reads it; the candidate list never says that no candidates are stored while it is still reading them.
import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { launch_busy_centre, one_batch } from "./busy_centre.mjs";
import { wait_for_text } from "./harness.mjs";
import { go_in_page } from "./page_actions.mjs";
import { sqlite_rows } from "./sqlite_reader.mjs";

const LIVE = 60;
const CANDIDATES = 400;

// One test of one batch; many candidates, of whom the first LIVE are taking the test now (every fourth paused).
const SEED = `${one_batch(CANDIDATES, { status: "Not Started" })}
INSERT INTO exam_session (candidate_id, test_id, batch_id, start_time, remaining_seconds, status)
  SELECT id, 1, 1, '2026-03-06T04:00:00.000Z', 300 + id, CASE id % 4 WHEN 0 THEN 'Paused' ELSE 'In Progress' END
  FROM candidate WHERE id <= ${LIVE};`;

// The live view's rows as the database holds them: roll number, status and the time left as mm:ss.
const LIVE_ROWS = `SELECT c.roll_number AS roll, s.status,
    printf('%02d:%02d', s.remaining_seconds / 60, s.remaining_seconds % 60) AS remaining
  FROM exam_session s JOIN candidate c ON c.id = s.candidate_id
  WHERE s.status IN ('In Progress', 'Paused') ORDER BY c.roll_number`;

// Installed before a screen opens: every distinct count of the live view's drawn rows; for the first frame with the
// live view's table, its rows drawn and how many pixels of its body the window showed; every text the page showed in
// its candidate table; and for the first candidate rows, how many came in a second pass over a table already put in
// the page (rows added into its body) rather than with it.
const WATCH = `window.__now_counts = [];
  window.__now_first = null;
  window.__table_texts = new Set();
  window.__candidates_added_later = null;
  const is_candidate = (node) => node.nodeName === "TR" && node.hasAttribute("data-candidate-id");
  new MutationObserver((records) => {
    if (window.__candidates_added_later === null && document.querySelector("tbody tr[data-candidate-id]"))
      window.__candidates_added_later = records.filter((record) => record.target.nodeName === "TBODY"
        && [...record.addedNodes].some(is_candidate)).length;
    const box = document.querySelector("[data-testid='now-card'] [data-slot='table-container']");
    const count = box ? [...box.querySelectorAll("tbody tr")].filter((row) => row.cells.length > 1).length : 0;
    if (box && !window.__now_first) {
      const body = box.querySelector("tbody").getBoundingClientRect().top;
      const bottom = Math.min(innerHeight, box.getBoundingClientRect().bottom);
      window.__now_first = { count, in_sight: Math.max(0, bottom - body) };
    }
    if (count > 0 && window.__now_counts.at(-1) !== count) window.__now_counts.push(count);
    for (const cell of document.querySelectorAll("tbody td[colspan]")) window.__table_texts.add(cell.textContent);
  }).observe(document.body, { childList: true, subtree: true, characterData: true });`;

/** The live view's drawn rows: [roll number, status, time left]. */
const now_rows = (driver) =>
  driver.executeScript(
    `return [...document.querySelectorAll("[data-testid='now-card'] tbody tr")].filter((row) => row.cells.length > 1)
       .map((row) => [row.cells[0].textContent, row.cells[3].textContent, row.cells[4].textContent]);`,
  );

describe("a busy centre's dashboard and candidate list", () => {
  let app;
  let live;

  before(async () => {
    let database;
    ({ app, database } = await launch_busy_centre(SEED));
    live = sqlite_rows(database, LIVE_ROWS).map((row) => [row.roll, row.status, row.remaining]);
  });
  after(() => app?.close());

  // At 1280x800 the live view starts below the window's lower edge; at 1920x1080 part of it shows.
  for (const [width, height] of [
    [1280, 800],
    [1920, 1080],
  ]) {
    it(`draws first only the live rows the ${width}x${height} window shows, the rest as they come into view`, async () => {
      const { driver } = app;
      await driver.manage().window().setRect({ width, height });
      await driver.wait(
        async () => (await driver.executeScript("return innerWidth + 'x' + innerHeight")) === `${width}x${height}`,
        10000,
      );
      await go_in_page(driver, "/");
      await wait_for_text(driver, "Typing test and practice");
      await driver.executeScript(WATCH);
      await go_in_page(driver, "/admin");
      await driver.wait(async () => (await now_rows(driver)).length > 0, 15000, "no live row drawn");
      const [row_height, in_box] = await driver.executeScript(
        `const box = document.querySelector("[data-testid='now-card'] [data-slot='table-container']");
         const header = box.querySelector("thead").getBoundingClientRect().height;
         const row = [...box.querySelectorAll("tbody tr")].find((tr) => tr.cells.length > 1).getBoundingClientRect().height;
         return [row, Math.ceil((box.clientHeight - header) / row)];`,
      );
      assert.ok(in_box < LIVE / 2, `the box shows ${in_box} of ${LIVE} rows`);
      await driver.wait(
        async () => (await driver.executeScript("return window.__now_counts.at(-1)")) >= in_box + 10,
        10000,
        "the rows below the view were never drawn",
      );
      const first = await driver.executeScript("return window.__now_first");
      const in_sight = Math.ceil(first.in_sight / row_height);
      assert.equal(in_sight > 0, height > 800, `${first.in_sight} px of the live view in sight`);
      assert.ok(first.count <= in_sight + 1, `the first frame drew ${first.count} rows for ${in_sight} in sight`);
      const counts = await driver.executeScript("return window.__now_counts");
      assert.deepEqual(await now_rows(driver), live.slice(0, counts.at(-1)));

      // Scrolled to its end, the box draws the last rows.
      await driver.executeScript(
        `const box = document.querySelector("[data-testid='now-card'] [data-slot='table-container']");
         box.scrollTop = box.scrollHeight;`,
      );
      await driver.wait(
        async () => (await now_rows(driver)).at(-1)?.[0] === live.at(-1)[0],
        10000,
        "the last row never came into view",
      );
      const drawn = await now_rows(driver);
      assert.deepEqual(drawn, live.slice(live.length - drawn.length));
    });
  }

  it("says Loading… and never that no candidates are stored while the list is read", async () => {
    const { driver } = app;
    await go_in_page(driver, "/");
    await wait_for_text(driver, "Typing test and practice");
    await driver.executeScript(WATCH);
    await go_in_page(driver, "/candidate-details");
    await driver.wait(
      async () => await driver.executeScript(`return document.querySelector("tbody tr[data-candidate-id]") !== null`),
      15000,
      "no candidate row drawn",
    );
    const texts = await driver.executeScript("return [...window.__table_texts]");
    assert.ok(
      texts.includes("Loading…") && !texts.includes("No candidates added yet."),
      `the table said: ${texts.join(" / ")}`,
    );
    const first_roll = await driver.executeScript(
      `return document.querySelector("tbody tr[data-candidate-id] td").textContent`,
    );
    assert.equal(first_roll, "001");
    // Where the "Loading…" line stood tells where the rows' box starts: no empty box is drawn and measured first.
    assert.equal(
      await driver.executeScript("return window.__candidates_added_later"),
      0,
      "the first rows took a second pass",
    );
  });
});
