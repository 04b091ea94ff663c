// A bulk import of 1,000 rows on the real screen, killed (SIGKILL) at a random moment of adding the rows,
// then the program restarted on the same data folder and the same workbook imported again. After each run the
// database, read by sqlite3, must hold every candidate with its assignment and no roll twice in a test.
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { invoke_from_page, launch_app } from "../../e2e/harness.mjs";
import { find, go_in_page, sign_in_admin } from "../../e2e/page_actions.mjs";
import { sqlite } from "../../e2e/sqlite_reader.mjs";
import { write_import_workbook } from "../bulk-import/workbook.mjs";

const ROWS = 1000;
const RUNS = Number(process.env.KILL_RUNS ?? 5);
// How long after the rows' adding starts the kill may come (about as long as the adding takes here).
const KILL_WITHIN_MS = Number(process.env.KILL_WITHIN_MS ?? 1000);
const db = "sqlite:typingtest.db";
// Another build of the program (for example one from before a change).
const PROGRAM = process.env.PROGRAM;
const launch = (data_home) => launch_app(PROGRAM ? { data_home, executable: PROGRAM } : { data_home });

async function seed_tests(driver) {
  for (const name of ["Test A", "Test B"]) {
    const test = await invoke_from_page(driver, "plugin:sql|execute", {
      db,
      query:
        "INSERT INTO test_master (test_name, test_date, duration_minutes, time_display_mode) VALUES ($1, $2, $3, $4)",
      values: [name, "2026-12-20", 10, "mmss"],
    });
    await invoke_from_page(driver, "plugin:sql|execute", {
      db,
      query: "INSERT INTO test_batch (test_id, batch_name, batch_start_time, batch_end_time) VALUES ($1, $2, $3, $4)",
      values: [test.value[1], "Batch One", "09:00", "10:00"],
    });
  }
}

/** Opens the bulk screen, loads the workbook and presses its import button. */
async function start_import(driver, workbook) {
  await go_in_page(driver, "/bulk-candidates");
  await (await find(driver, { id: "bulk-file" })).sendKeys(workbook);
  await driver.wait(
    async () => (await driver.executeScript("return document.body.innerText")).includes(`${ROWS} total rows`),
    30000,
  );
  await driver.executeScript(
    `[...document.querySelectorAll("button")].find((b) => b.textContent.startsWith("Import ")).click();`,
  );
}

const count = (database, query) => Number(sqlite(database, query));

function check(database) {
  return {
    candidates: count(database, "SELECT COUNT(*) FROM candidate"),
    without_assignment: count(
      database,
      "SELECT COUNT(*) FROM candidate c WHERE NOT EXISTS (SELECT 1 FROM candidate_exam ce WHERE ce.candidate_id = c.id)",
    ),
    doubled_rolls: count(
      database,
      `SELECT COUNT(*) FROM (SELECT ce.test_id, c.roll_number FROM candidate c
         JOIN candidate_exam ce ON ce.candidate_id = c.id GROUP BY ce.test_id, c.roll_number HAVING COUNT(*) > 1)`,
    ),
  };
}

async function kill_run(workbook) {
  const home = mkdtempSync(join(tmpdir(), "kesto-bulk-kill-"));
  const database = join(home, "com.kestotypingtool.app", "typingtest.db");
  // The kill comes a random moment after the rows' adding starts, within the time it takes on this machine.
  const kill_after_ms = Math.random() * KILL_WITHIN_MS;
  try {
    const first = await launch(home);
    let at_kill;
    try {
      await sign_in_admin(first.driver);
      await seed_tests(first.driver);
      await start_import(first.driver, workbook);
      // Watched on the screen's label, not in the database: a reader there would hold up the import's writes. The
      // label turns from securing the passwords to "Importing…" as the rows' adding starts.
      await first.driver.wait(
        async () => (await first.driver.executeScript("return document.body.textContent")).includes("Importing…"),
        600000,
        "the import never started adding rows",
      );
      await new Promise((resolve) => setTimeout(resolve, kill_after_ms));
      for (const pid of first.program_pids()) process.kill(pid, "SIGKILL");
      at_kill = check(database);
    } finally {
      await first.close();
    }

    const second = await launch(home);
    let shown;
    try {
      const { driver } = second;
      await sign_in_admin(driver);
      await start_import(driver, workbook);
      await driver.wait(
        async () =>
          /\d+ imported/.test(
            await driver.executeScript(
              "return document.querySelector(\"[data-testid='bulk-counters']\")?.textContent ?? ''",
            ),
          ),
        600000,
        "the re-import never finished",
      );
      shown = await driver.executeScript(
        "return document.querySelector(\"[data-testid='bulk-counters']\").textContent",
      );
    } finally {
      await second.close();
    }
    return { kill_after_ms, at_kill, after: check(database), shown };
  } finally {
    rmSync(home, { recursive: true, force: true });
  }
}

const workbook = join(mkdtempSync(join(tmpdir(), "kesto-bulk-book-")), "bulk-1000.xlsx");
write_import_workbook(workbook, ROWS);
let failed = 0;
for (let run = 1; run <= RUNS; run++) {
  const { kill_after_ms, at_kill, after, shown } = await kill_run(workbook);
  const sound =
    at_kill.without_assignment === 0 &&
    at_kill.doubled_rolls === 0 &&
    after.candidates === ROWS &&
    after.without_assignment === 0 &&
    after.doubled_rolls === 0;
  if (!sound) failed += 1;
  console.log(
    `run ${run}: killed ${kill_after_ms.toFixed(0)} ms into the adding, at ${at_kill.candidates} stored candidates, ` +
      `${at_kill.without_assignment} without an assignment, ${at_kill.doubled_rolls} rolls doubled; ` +
      `after the re-import ${after.candidates} candidates, ${after.without_assignment} without an assignment, ` +
      `${after.doubled_rolls} rolls doubled; screen: ${shown.replace(/\s+/g, " ").trim()} — ${sound ? "sound" : "FAULT"}`,
  );
}
console.log(`${RUNS - failed} of ${RUNS} runs sound`);
if (failed) process.exitCode = 1;
