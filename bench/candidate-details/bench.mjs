// The candidate details screen with 2,000 candidates in the real program: from opening the screen to the drawn
// table, and from choosing another status in a row to the table drawn again in its new order, each against a floor
// measured in the same program: the statements alone (the three list selects, sent together as the screen sends
// them; for the status change the update and then the three selects). Screen and floor alternate within one run.
import { launch_app, invoke_from_page, wait_for_text } from "../../e2e/harness.mjs";
import { find, go_in_page, sign_in_admin } from "../../e2e/page_actions.mjs";
import { summarise } from "../driver.mjs";

const CANDIDATES = 2000;
const RUNS = Number(process.env.RUNS ?? 9);
const db = "sqlite:typingtest.db";

async function sql(driver, query, values = []) {
  const reply = await invoke_from_page(driver, "plugin:sql|execute", { db, query, values });
  if (!reply.ok) throw new Error(reply.error);
  return reply.value;
}

// Two tests of two batches; rolls 001-999 fill the first test, the rest go to the second. Statuses are mixed so the
// list's sort has work to do.
async function seed(driver) {
  const batches = [];
  for (const name of ["Test A", "Test B"]) {
    const [, test_id] = await sql(
      driver,
      "INSERT INTO test_master (test_name, test_date, duration_minutes, time_display_mode) VALUES ($1, $2, $3, $4)",
      [name, "2026-12-20", 10, "mmss"],
    );
    for (const batch of ["Batch One", "Batch Two"]) {
      const [, batch_id] = await sql(
        driver,
        "INSERT INTO test_batch (test_id, batch_name, batch_start_time, batch_end_time) VALUES ($1, $2, $3, $4)",
        [test_id, batch, "09:00", "10:00"],
      );
      batches.push({ test_id, batch_id });
    }
  }
  await sql(
    driver,
    `INSERT INTO candidate (roll_number, name_english, name_hindi, mobile_number, place_name, batch_id, language, remark,
       password_hash)
     WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < $1 - 1)
     SELECT printf('%03d', i % 999 + 1), 'Candidate ' || i, 'उम्मीदवार ' || i, '9000000000', 'Jaipur', 0,
       CASE i % 2 WHEN 0 THEN 'English' ELSE 'Hindi' END, CASE i % 5 WHEN 0 THEN 'front row' ELSE '' END,
       'sha256$00$00' FROM n`,
    [CANDIDATES],
  );
  const [a1, a2, b1, b2] = batches;
  await sql(
    driver,
    `INSERT INTO candidate_exam (candidate_id, test_id, batch_id, status)
     SELECT id, CASE WHEN id <= 999 THEN $1 ELSE $2 END,
       CASE WHEN id <= 999 THEN CASE id % 2 WHEN 0 THEN $3 ELSE $4 END ELSE CASE id % 2 WHEN 0 THEN $5 ELSE $6 END END,
       CASE id % 3 WHEN 0 THEN 'In Progress' WHEN 1 THEN 'Completed' ELSE 'Not Started' END FROM candidate`,
    [a1.test_id, b1.test_id, a1.batch_id, a2.batch_id, b1.batch_id, b2.batch_id],
  );
  await sql(
    driver,
    "UPDATE candidate SET batch_id = (SELECT batch_id FROM candidate_exam WHERE candidate_id = candidate.id)",
  );
}

// Helpers installed in the page: the three selects as the screen sends them, and a wait for the next painted frame.
const PAGE_HELPERS = `
  const host = window.__KESTO_HOST__;
  const db = "sqlite:typingtest.db";
  const select = (query, values = []) => host.invoke("plugin:sql|select", { db, query, values });
  window.__three_selects = () => Promise.all([
    select("SELECT id, test_name FROM test_master ORDER BY id DESC"),
    select("SELECT tb.id AS batch_id, tb.test_id, tb.batch_name, tb.batch_start_time, tb.batch_end_time, tm.test_name FROM test_batch tb JOIN test_master tm ON tm.id = tb.test_id ORDER BY tm.id DESC, tb.id ASC"),
    select("SELECT c.id, c.roll_number, c.name_english, c.name_hindi, c.mobile_number, c.place_name, c.language, c.remark, CASE WHEN c.password_hash IS NULL OR c.password_hash = '' THEN 0 ELSE 1 END AS has_password, ce.id AS exam_id, ce.test_id, ce.batch_id, ce.status, tb.batch_name, tm.test_name FROM candidate c LEFT JOIN candidate_exam ce ON ce.candidate_id = c.id LEFT JOIN test_batch tb ON tb.id = ce.batch_id LEFT JOIN test_master tm ON tm.id = ce.test_id"),
  ]);
  window.__set_status = (exam_id, status) =>
    host.invoke("plugin:sql|execute", { db, query: "UPDATE candidate_exam SET status = $1 WHERE id = $2", values: [status, exam_id] });
  window.__painted = () => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
  window.__until = (test) => new Promise((resolve) => {
    const check = () => (test() ? resolve() : setTimeout(check, 2));
    check();
  });
  window.__first_roll = () => document.querySelector("tbody tr[data-candidate-id] td")?.textContent ?? null;
`;

// Runs a timed script from a timer, outside the driver's call, and returns what it stored.
async function timed(driver, body, ...args) {
  await driver.executeScript(
    `const args = arguments; window.__result = null;
     setTimeout(async () => { window.__result = await (async (...args) => { ${body} })(...args); }, 0);`,
    ...args,
  );
  await driver.wait(async () => (await driver.executeScript("return window.__result")) !== null, 60000);
  return driver.executeScript("return window.__result");
}

const open_screen = (driver) =>
  timed(
    driver,
    `const start = performance.now();
     history.pushState(null, "", "/candidate-details");
     window.dispatchEvent(new PopStateEvent("popstate"));
     await window.__until(() => document.querySelectorAll("tbody tr[data-candidate-id]").length > 0);
     await window.__painted();
     return performance.now() - start;`,
  );

const selects_alone = (driver) =>
  timed(
    driver,
    `const start = performance.now();
     await window.__three_selects();
     return performance.now() - start;`,
  );

// Chooses "Completed" for the first listed row (an "In Progress" one): it moves down the list, so the first row
// changes once the lists are read again and drawn.
const change_status = (driver) =>
  timed(
    driver,
    `const row = document.querySelector("tbody tr[data-candidate-id]");
     const before = row.querySelector("td").textContent;
     const trigger = row.querySelector("button[role=combobox]");
     trigger.dispatchEvent(new KeyboardEvent("keydown", { key: "Enter", bubbles: true }));
     await window.__until(() => document.querySelector("[role=option]"));
     const option = [...document.querySelectorAll("[role=option]")].find((o) => o.textContent === "Completed");
     const start = performance.now();
     option.click();
     await window.__until(() => window.__first_roll() !== before);
     await window.__painted();
     return performance.now() - start;`,
  );

const status_alone = (driver, exam_id) =>
  timed(
    driver,
    `const start = performance.now();
     await window.__set_status(args[0], "Completed");
     await window.__three_selects();
     return performance.now() - start;`,
    exam_id,
  );

const app = await launch_app();
try {
  const { driver } = app;
  await driver.manage().window().setRect({ width: 1600, height: 1000 });
  await sign_in_admin(driver);
  await seed(driver);
  await driver.executeScript(PAGE_HELPERS);
  const open = [];
  const open_floor = [];
  const change = [];
  const change_floor = [];
  // A first visit warms the code paths and the database cache; it is not counted.
  await go_in_page(driver, "/candidate-details");
  await find(driver, { css: "tbody tr[data-candidate-id]" }, 30000);
  for (let run = 0; run < RUNS; run++) {
    await go_in_page(driver, "/");
    await wait_for_text(driver, "Typing test and practice");
    open_floor.push(await selects_alone(driver));
    open.push(await open_screen(driver));
    change.push(await change_status(driver));
    const [row] = await driver.executeScript(
      "return [...document.querySelectorAll('tbody tr[data-candidate-id]')].slice(0, 1).map((r) => r.dataset.examId)",
    );
    change_floor.push(await status_alone(driver, Number(row)));
    console.log(
      `run ${run + 1}: open ${open.at(-1).toFixed(0)} ms (selects ${open_floor.at(-1).toFixed(0)} ms), ` +
        `status change ${change.at(-1).toFixed(0)} ms (update + selects ${change_floor.at(-1).toFixed(0)} ms)`,
    );
  }
  const line = (label, screen, floor) => {
    const s = summarise(screen);
    const f = summarise(floor);
    console.log(
      `${label}: screen median ${s.median.toFixed(0)} ms, statements alone median ${f.median.toFixed(0)} ms, ` +
        `ratio ${(s.median / f.median).toFixed(2)}x (goal <= 2x)`,
    );
  };
  console.log(`candidate details screen with ${CANDIDATES} candidates, ${RUNS} runs:`);
  line("open to drawn table", open, open_floor);
  line("status change to redrawn table", change, change_floor);
} finally {
  await app.close();
}
