// Every screen at the lab's window sizes: the header's controls stay inside the window and take a click, the page
// never scrolls sideways, and wide tables keep roll number and name in view. A screenshot of each is kept for a
// person to look at (KESTO_SCREENSHOTS, or a folder under the system's temporary folder).
import assert from "node:assert/strict";
import { mkdirSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, it } from "node:test";
import { launch_app, wait_for_text } from "./harness.mjs";
import { find, go_in_page, press_button, shown, sign_in_admin, wait_for_path } from "./page_actions.mjs";
import { log_in_candidate, sql } from "./candidate_session.mjs";
import { enter_exam, seed_exam, typing_area } from "./exam_actions.mjs";
import { take_screenshot } from "./pictures.mjs";

const SIZES = [
  [1024, 700],
  [1366, 700],
  [1280, 800],
  [1920, 1080],
];
const SHOTS = process.env.KESTO_SCREENSHOTS ?? join(tmpdir(), "kesto-screens");
const ENGLISH_PAPER = Array.from({ length: 160 }, (_, i) => `office${i} files`).join(" ");
// Legacy-encoded Hindi, as the paper and the typing box hold it.
const HINDI_PAPER = Array.from({ length: 120 }, () => "Hkkjr ,d fo'kky ns'k gS").join(" ");

/** Resizes the window and waits until the page has laid itself out at the new size. */
async function resize(driver, [width, height]) {
  await driver.manage().window().setRect({ width, height });
  await driver.wait(
    async () => (await driver.executeScript("return [innerWidth, innerHeight]")).join("x") === `${width}x${height}`,
    10000,
    `the window never became ${width}x${height}`,
  );
}

/**
 * For each control (found by the page script `find`), whether it lies inside the window and is the element a click
 * at its centre reaches; and whether the page itself scrolls sideways.
 */
async function layout_faults(driver, controls) {
  return driver.executeScript(
    `const faults = [];
     const root = document.scrollingElement;
     if (root.scrollWidth > innerWidth + 1) faults.push("the page scrolls sideways: " + root.scrollWidth);
     for (const [name, xpath] of arguments[0]) {
       const element = document.evaluate(xpath, document, null, XPathResult.FIRST_ORDERED_NODE_TYPE).singleNodeValue;
       if (!element) { faults.push(name + ": not found"); continue; }
       const box = element.getBoundingClientRect();
       if (box.width === 0 || box.left < 0 || box.top < 0 || box.right > innerWidth || box.bottom > innerHeight) {
         faults.push(name + ": outside the window " + JSON.stringify(box));
         continue;
       }
       const hit = document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2);
       if (!hit || !(element === hit || element.contains(hit))) faults.push(name + ": covered by " + (hit?.outerHTML.slice(0, 80)));
     }
     return faults;`,
    controls,
  );
}

async function screenshot(driver, name) {
  mkdirSync(SHOTS, { recursive: true });
  writeFileSync(join(SHOTS, `${name}.png`), await take_screenshot(driver), "base64");
}

const by_text = (tag, text) => `//${tag}[normalize-space()='${text}']`;
const by_label = (label) => `//*[@aria-label='${label}']`;

/**
 * The typing screens: the header's controls, and below it the passage and the typing box both in view with room to
 * type; at every size.
 */
async function check_typing_screen(driver, name, controls) {
  const faults = {};
  for (const size of SIZES) {
    await resize(driver, size);
    // Where a typist's caret takes the window: the end of the typing box.
    await driver.executeScript("document.querySelector('textarea').scrollIntoView({ block: 'end' })");
    const found = await layout_faults(driver, controls);
    const room = await driver.executeScript(`
      const visible = (el) => { const b = el.getBoundingClientRect(); return Math.min(b.bottom, innerHeight) - Math.max(b.top, 0); };
      return { passage: visible(document.querySelector("[data-word-index]").closest(".overflow-y-auto")),
               box: visible(document.querySelector("textarea")) };`);
    if (room.passage < 80) found.push(`passage shows ${room.passage}px`);
    if (room.box < 100) found.push(`typing box shows ${room.box}px`);
    await screenshot(driver, `${name}-${size.join("x")}`);
    if (found.length) faults[size.join("x")] = found;
  }
  assert.deepEqual(faults, {});
}

/** A wide table scrolled to its far end: roll number and name still in view, and the last column's button takes a click. */
async function check_wide_table(driver, name, last_button) {
  const faults = {};
  for (const size of SIZES) {
    await resize(driver, size);
    const found = await driver.executeScript(
      `const container = document.querySelector("[data-slot=table-container]");
       container.scrollIntoView({ block: "start" });
       container.scrollLeft = container.scrollWidth;
       const frame = container.getBoundingClientRect();
       const row = container.querySelector("tbody tr:not([aria-hidden])");
       const faults = [];
       for (const index of [0, 1]) {
         const cell = row.cells[index].getBoundingClientRect();
         if (cell.left < frame.left - 1 || cell.right > frame.right) faults.push("column " + index + " scrolled away");
         const hit = document.elementFromPoint(cell.left + 4, cell.top + cell.height / 2);
         if (!row.cells[index].contains(hit)) faults.push("column " + index + " covered");
       }
       const button = [...row.querySelectorAll("button")].find((b) => b.textContent.trim() === arguments[0]);
       const box = button.getBoundingClientRect();
       const hit = document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2);
       if (box.right > innerWidth || !button.contains(hit)) faults.push(arguments[0] + " out of reach");
       if (document.scrollingElement.scrollWidth > innerWidth + 1) faults.push("the page scrolls sideways");
       return faults;`,
      last_button,
    );
    await screenshot(driver, `${name}-${size.join("x")}`);
    if (found.length) faults[size.join("x")] = found;
  }
  assert.deepEqual(faults, {});
}

const EXAM_HEADER = [
  ["timer", "//header//*[name()='svg']/.."],
  ["pause", by_label("Pause")],
  ["finish", by_text("button", "Finish Exam")],
];

describe("screens at the lab's window sizes", () => {
  let app;
  before(async () => {
    app = await launch_app();
    const { driver } = app;
    await wait_for_text(driver, "Typing test and practice");
    await seed_exam(driver, { papers: { English: ENGLISH_PAPER, Hindi: HINDI_PAPER }, roll: "101" });
    await seed_exam(driver, { language: "Hindi", papers: {}, roll: "102" });
    // Enough candidates and results for the tables to fill the window.
    for (let i = 0; i < 25; i++) {
      const candidate = await sql(
        driver,
        "INSERT INTO candidate (roll_number, name_english, name_hindi, mobile_number, place_name, language, remark, extra_minutes)" +
          " VALUES ($1, $2, 'सुनीता वर्मा', '9876543210', 'Sawai Madhopur', 'Hindi', 'Writes with a scribe', $3)",
        [String(200 + i), `Candidate With A Long Name ${i}`, i % 3 === 0 ? 10 : 0],
      );
      await sql(
        driver,
        "INSERT INTO candidate_exam (candidate_id, test_id, batch_id, status) VALUES ($1, 1, 1, 'In Progress')",
        [candidate],
      );
      const session = await sql(
        driver,
        "INSERT INTO exam_session (candidate_id, test_id, batch_id, start_time, remaining_seconds, status) VALUES ($1, 1, 1, $2, 0, 'Completed')",
        [candidate, "2026-12-20T04:00:00.000Z"],
      );
      await sql(
        driver,
        "INSERT INTO result (session_id, gross_wpm, net_wpm, total_characters, correct_characters, incorrect_characters," +
          " accuracy_percentage, completed_on, typed_text) VALUES ($1, 41.5, 39.25, 900, 880, 20, 97.8, $2, 'typed')",
        [session, "2026-12-20T04:10:00.000Z"],
      );
    }
  });
  after(() => app?.close());

  for (const [language, roll] of [
    ["English", "101"],
    ["Hindi", "102"],
  ]) {
    it(`the ${language} exam keeps its header in view and the passage and typing box share the rest`, async () => {
      const { driver } = app;
      await resize(app.driver, [1366, 700]);
      await log_in_candidate(driver, roll, "2468");
      await enter_exam(driver, "Start test");
      await typing_area(driver);
      await check_typing_screen(driver, `exam-${language.toLowerCase()}`, EXAM_HEADER);
    });
  }

  it("practice keeps its header in view and the passage and typing box share the rest", async () => {
    const { driver } = app;
    await log_in_candidate(driver, "101", "2468");
    await go_in_page(driver, "/candidate/practice");
    const typing_box = { css: "[data-slot=practice-typing-box]" };
    await press_button(driver, "Start practice", shown(typing_box));
    await (await find(driver, typing_box)).sendKeys("The");
    await check_typing_screen(driver, "practice", [
      ["pause", by_label("Pause")],
      ["restart", by_text("button", "Restart")],
      ["finish", by_text("button", "Finish")],
    ]);
  });

  it("candidate details: header buttons in view, roll number and name kept while the table scrolls sideways", async () => {
    const { driver } = app;
    await sign_in_admin(driver);
    await go_in_page(driver, "/candidate-details");
    await wait_for_path(driver, "/candidate-details");
    await wait_for_text(driver, "Candidate With A Long Name 0");
    const faults = {};
    for (const size of SIZES) {
      await resize(driver, size);
      await driver.executeScript("window.scrollTo(0, 0)");
      const found = await layout_faults(driver, [
        ["back", by_text("button", "Back")],
        ["bulk upload", by_text("button", "Bulk Candidates Upload")],
      ]);
      if (found.length) faults[size.join("x")] = found;
    }
    assert.deepEqual(faults, {});
    await check_wide_table(driver, "candidate-details", "Edit");
  });

  it("reports: header buttons in view, roll number and name kept while the results scroll sideways", async () => {
    const { driver } = app;
    await go_in_page(driver, "/reports");
    await wait_for_text(driver, "Candidate With A Long Name 0");
    const faults = {};
    for (const size of SIZES) {
      await resize(driver, size);
      await driver.executeScript("window.scrollTo(0, 0)");
      const found = await layout_faults(driver, [
        ["refresh", by_label("Refresh")],
        ["export", by_text("button", "Export to Excel")],
      ]);
      if (found.length) faults[size.join("x")] = found;
    }
    assert.deepEqual(faults, {});
    await check_wide_table(driver, "reports", "PDF");
  });
});
