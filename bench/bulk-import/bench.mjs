// Importing 1,000 valid rows on the bulk-import screen of the real program, from the click on the import button to
// the drawn "1000 of 1000 imported", against a floor: the same statements in a plain loop from the page, one row at a
// time (the passwords' slow hashes in batches of 64 on the host's threads, then per row the roll check and one batch
// of the candidate insert and its assignment insert). Runs alternate screen and floor on fresh data folders so a
// change in machine load moves both. The adding stage is also split, on both sides, into the time inside the host
// calls and the page's own time between them. ROWS sets the number of rows (1,000), RUNS the runs, OTHER_PROGRAM a
// second build whose screen takes its turn in every run.
import { execFileSync } from "node:child_process";
import { join } from "node:path";
import { launch_app, invoke_from_page } from "../../e2e/harness.mjs";
import { find, go_in_page, sign_in_admin } from "../../e2e/page_actions.mjs";
import { summarise } from "../driver.mjs";
import { write_import_workbook } from "./workbook.mjs";

const ROWS = Number(process.env.ROWS ?? 1000);
const RUNS = Number(process.env.RUNS ?? 4);
const db = "sqlite:typingtest.db";
// Another build of the program for the screen's side (for example one from before a change).
const PROGRAM = process.env.PROGRAM;
// A second build whose screen takes its turn in every run too (for example the one from before a change), printed
// against the same floor.
const OTHER_PROGRAM = process.env.OTHER_PROGRAM;

// Installed before the work starts, on both sides: each host call's send and answer times, so the adding stage can be
// split into time inside the host calls (bridge, SQLite, the disk) and the page's own time between them.
const WATCH_CALLS = `
  const host = window.__KESTO_HOST__;
  const invoke = host.invoke.bind(host);
  window.__calls = [];
  host.invoke = (command, args, options) => {
    const call = [command, performance.now(), null];
    window.__calls.push(call);
    const answer = invoke(command, args, options);
    answer.then(() => (call[2] = performance.now()), () => (call[2] = performance.now()));
    return answer;
  };`;

// The adding stage's calls: every SQL call sent after the last password hash came back, up to the import's end,
// however many rows each carries (the page's own calls while the hashes run are left out). Time inside them and
// between them, in ms.
const SPLIT_CALLS = `
  const all = window.__calls.slice(0, window.__calls_at_end);
  let last_hash = -1;
  all.forEach(([command], i) => { if (command === "plugin:password|hash") last_hash = i; });
  const hashed_at = last_hash < 0 ? -Infinity : all[last_hash][2];
  const calls = all.filter(([command, sent]) => command.startsWith("plugin:sql|") && sent >= hashed_at);
  let inside = 0, between = 0;
  calls.forEach(([, sent, answered], i) => {
    inside += answered - sent;
    if (i > 0) between += sent - calls[i - 1][2];
  });
  return { inside, between };`;

async function seed_tests(driver, names) {
  const ids = [];
  for (const name of names) {
    const test = await invoke_from_page(driver, "plugin:sql|execute", {
      db,
      query:
        "INSERT INTO test_master (test_name, test_date, duration_minutes, time_display_mode) VALUES ($1, $2, $3, $4)",
      values: [name, "2026-12-20", 10, "mmss"],
    });
    const batch = await invoke_from_page(driver, "plugin:sql|execute", {
      db,
      query: "INSERT INTO test_batch (test_id, batch_name, batch_start_time, batch_end_time) VALUES ($1, $2, $3, $4)",
      values: [test.value[1], "Batch One", "09:00", "10:00"],
    });
    ids.push({ test_id: test.value[1], batch_id: batch.value[1] });
  }
  return ids;
}

async function screen_run(workbook, program = PROGRAM) {
  const app = await launch_app(program ? { executable: program } : {});
  try {
    const { driver } = app;
    await driver.manage().setTimeouts({ script: 600000 });
    await sign_in_admin(driver);
    await seed_tests(driver, ["Test A", "Test B"]);
    await go_in_page(driver, "/bulk-candidates");
    await (await find(driver, { id: "bulk-file" })).sendKeys(workbook);
    await driver.wait(
      async () => (await driver.executeScript("return document.body.innerText")).includes(`${ROWS} total rows`),
      30000,
    );
    await driver.executeScript(WATCH_CALLS);
    // Clicked from a timer, outside the driver's script call, like the floor's loop.
    await driver.executeScript(
      `const rows = arguments[0];
       window.__screen = null;
       setTimeout(() => {
         const button = [...document.querySelectorAll("button")].find((b) => b.textContent.startsWith("Import "));
         const wanted = rows + " of " + rows + " imported";
         const start = performance.now();
         button.click();
         // textContent, unlike innerText, needs no layout, so watching costs the import nothing.
         let hashed = null;
         const timer = setInterval(() => {
           const text = document.body.textContent;
           // The button's label turns from securing passwords to importing once every hash is back.
           if (hashed === null && text.includes("Importing…")) hashed = performance.now() - start;
           if (text.includes(wanted)) {
             clearInterval(timer);
             const total = performance.now() - start;
             window.__calls_at_end = window.__calls.length;
             window.__screen = { total, hashing: hashed ?? total };
           }
         }, 10);
       }, 0);`,
      ROWS,
    );
    await driver.wait(async () => (await driver.executeScript("return window.__screen")) !== null, 600000);
    return {
      ...(await driver.executeScript("return window.__screen")),
      ...(await driver.executeScript(SPLIT_CALLS, ROWS)),
    };
  } finally {
    await app.close();
  }
}

async function floor_run() {
  const app = await launch_app();
  try {
    const { driver } = app;
    await driver.manage().setTimeouts({ script: 600000 });
    await sign_in_admin(driver);
    const tests = await seed_tests(driver, ["Test A", "Test B"]);
    await driver.executeScript(WATCH_CALLS);
    // The loop starts from a timer, outside the driver's script call, as the screen's import does.
    await driver.executeScript(
      `const [rows, tests] = arguments;
       const host = window.__KESTO_HOST__;
       const db = "sqlite:typingtest.db";
       window.__floor = null;
       setTimeout(async () => {
         const start = performance.now();
         const hashes = [];
         for (let from = 0; from < rows; from += 64) {
           hashes.push(...(await host.invoke("plugin:password|hash", { secrets: Array(Math.min(64, rows - from)).fill("5072") })));
         }
         const hashing = performance.now() - start;
         for (let i = 0; i < rows; i++) {
           const roll = String(i % 500 + 1).padStart(3, "0");
           const { test_id, batch_id } = tests[i < 500 ? 0 : 1];
           await host.invoke("plugin:sql|select", { db, values: [roll, test_id, -1],
             query: "SELECT c.id, c.name_english FROM candidate c JOIN candidate_exam ce ON ce.candidate_id = c.id WHERE c.roll_number = $1 AND ce.test_id = $2 AND c.id <> $3 LIMIT 1" });
           await host.invoke("plugin:sql|batch", { db, statements: [
             { query: "INSERT INTO candidate (roll_number, name_english, name_hindi, mobile_number, place_name, language, batch_id, remark, password_hash, extra_minutes) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10)",
               values: [roll, "Candidate " + i, "", "9000000000", "Jaipur", "English", batch_id, "", hashes[i], 0], mustChange: false },
             { query: "INSERT INTO candidate_exam (candidate_id, test_id, batch_id, status) VALUES ($1,$2,$3,$4)",
               values: [{ insertIdOf: 0 }, test_id, batch_id, "Not Started"], mustChange: false },
           ] });
         }
         window.__calls_at_end = window.__calls.length;
         window.__floor = { total: performance.now() - start, hashing };
       }, 0);`,
      ROWS,
      tests,
    );
    await driver.wait(async () => (await driver.executeScript("return window.__floor")) !== null, 600000);
    return {
      ...(await driver.executeScript("return window.__floor")),
      ...(await driver.executeScript(SPLIT_CALLS, ROWS)),
    };
  } finally {
    await app.close();
  }
}

const workbook = join(execFileSync("mktemp", ["-d"]).toString().trim(), "bulk-1000.xlsx");
write_import_workbook(workbook, ROWS);
const screen = [];
const other = [];
const floor = [];
const load_average = () => execFileSync("uptime").toString().split("load average:")[1].trim();
for (let run = 0; run < RUNS; run++) {
  // The order turns round run by run, so no side always runs first (on a cooler or a warmer machine).
  const turns = [
    () => floor_run().then((r) => floor.push(r)),
    () => screen_run(workbook).then((r) => screen.push(r)),
    ...(OTHER_PROGRAM ? [() => screen_run(workbook, OTHER_PROGRAM).then((r) => other.push(r))] : []),
  ];
  const shift = run % turns.length;
  for (const turn of [...turns.slice(shift), ...turns.slice(0, shift)]) await turn();
  console.log(
    `run ${run + 1} (${["floor", "screen", "other"][shift]} first): floor ${floor.at(-1).total.toFixed(0)} ms ` +
      `(hashing ${floor.at(-1).hashing.toFixed(0)}), screen ${screen.at(-1).total.toFixed(0)} ms ` +
      `(hashing ${screen.at(-1).hashing.toFixed(0)})` +
      (OTHER_PROGRAM
        ? `, other ${other.at(-1).total.toFixed(0)} ms (hashing ${other.at(-1).hashing.toFixed(0)})`
        : "") +
      `; load ${load_average()}`,
  );
}
// The passwords' hashes are the same host work on both sides and most of the time; the rows' adding is where the
// screen's own cost shows, so it is given apart.
const stages = {
  whole: (run) => run.total,
  "hashing the passwords": (run) => run.hashing,
  "adding the rows": (run) => run.total - run.hashing,
  "  inside its host calls": (run) => run.inside,
  "  the page between calls": (run) => run.between,
};
for (const [name, runs] of [[PROGRAM ?? "screen", screen], ...(OTHER_PROGRAM ? [[OTHER_PROGRAM, other]] : [])]) {
  console.log(`bulk import of ${ROWS} rows by ${name}, medians of ${RUNS} runs (load ${load_average()}):`);
  for (const [label, of] of Object.entries(stages)) {
    const s = summarise(runs.map(of)).median;
    const f = summarise(floor.map(of)).median;
    const goal = label === "whole" ? " (goal <= 1.1x)" : "";
    console.log(
      `  ${label.padEnd(22)} screen ${s.toFixed(0).padStart(7)} ms, floor ${f.toFixed(0).padStart(7)} ms, ratio ${(s / f).toFixed(2)}x${goal}`,
    );
  }
}
