// Answer-sheet PDF in the program's web view: 7,000 and 50,000 typed characters, each against the floor of
// PNG-encoding the same page images alone, measured in alternating rounds of the same run; and the first PDF of a
// freshly started program, made by the program's own code as an admin makes it (the results report's "PDF" button,
// pressed a moment after the row shows, timed to the save dialog's request), against the same warm floor and against
// the same pages PNG-encoded afterwards in that fresh program.
import { execFileSync } from "node:child_process";
import { fileURLToPath } from "node:url";
import { launch_app, wait_for_text } from "../../e2e/harness.mjs";
import { build_page_script } from "../../e2e/page_script.mjs";
import { sql } from "../../e2e/candidate_session.mjs";
import { seed_exam } from "../../e2e/exam_actions.mjs";
import { go_in_page, sign_in_admin } from "../../e2e/page_actions.mjs";
import { summarise } from "../driver.mjs";

const ROUNDS = Number(process.env.ROUNDS ?? 5);
// Fresh programs whose first PDF is timed, and how long the admin looks at the row before pressing "PDF".
const FRESH_RUNS = Number(process.env.FRESH_RUNS ?? 3);
const READ_MS = Number(process.env.READ_MS ?? 1500);
const LENGTHS = [7000, 50000];
const code = await build_page_script(fileURLToPath(new URL("./page.ts", import.meta.url)));

const executable = process.env.PROGRAM ? { executable: process.env.PROGRAM } : {};
// A second build whose fresh first PDF takes turns with the first's (for example the one from before a change).
const other_executable = process.env.OTHER_PROGRAM ? { executable: process.env.OTHER_PROGRAM } : null;

const call_in =
  (driver) =>
  (script, ...args) =>
    driver.executeAsyncScript(
      `const done = arguments[arguments.length - 1];
    (${script})(...Array.from(arguments).slice(0, -1)).then(done, (e) => done({ error: String(e) }));`,
      ...args,
    );

/**
 * One fresh program: a stored result with `text` typed, the results report opened after start-up, and the row's
 * "PDF" pressed READ_MS after it shows; milliseconds from the press to the save dialog's request (the PDF is
 * complete before the dialog opens). The request is answered as a cancelled dialog, so no window opens.
 */
async function first_pdf_in_reports(text, program = executable) {
  const app = await launch_app(program);
  try {
    const { driver } = app;
    await wait_for_text(driver, "Typing test and practice", 30000);
    const { test_id, batch_id, candidate_id } = await seed_exam(driver, { roll: "007" });
    const session = await sql(
      driver,
      "INSERT INTO exam_session (candidate_id, test_id, batch_id, start_time, remaining_seconds, status) VALUES ($1, $2, $3, $4, 0, 'Completed')",
      [candidate_id, test_id, batch_id, "2026-12-20T04:00:00.000Z"],
    );
    await sql(
      driver,
      "INSERT INTO result (session_id, gross_wpm, net_wpm, total_characters, correct_characters, incorrect_characters," +
        " accuracy_percentage, completed_on, typed_text) VALUES ($1, 41.5, 39.25, $2, $2, 0, 100, $3, $4)",
      [session, text.length, "2026-12-20T04:10:00.000Z", text],
    );
    await sign_in_admin(driver);
    await go_in_page(driver, "/reports");
    await wait_for_text(driver, "Meera Iyer", 30000);
    await new Promise((resolve) => setTimeout(resolve, READ_MS));
    // Pressed from a timer, outside the driver's script call, as a click comes.
    await driver.executeScript(
      `const host = window.__KESTO_HOST__;
       const invoke = host.invoke;
       window.__first_pdf = null;
       setTimeout(() => {
         const button = [...document.querySelectorAll("tbody button")].find((b) => b.textContent.trim() === "PDF");
         const start = performance.now();
         host.invoke = (command, ...rest) => {
           if (command !== "plugin:dialog|save") return invoke.call(host, command, ...rest);
           window.__first_pdf = performance.now() - start;
           return Promise.resolve(null);
         };
         button.click();
       }, 0);`,
    );
    await driver.wait(async () => (await driver.executeScript("return window.__first_pdf")) !== null, 120000);
    const first_pdf = await driver.executeScript("return window.__first_pdf");
    // The same pages PNG-encoded in this same fresh program right after: a floor that shares its process's state
    // (its heap, its caches, the screen it shows), so the ratio to it is the first PDF's own warm-up alone.
    await driver.manage().setTimeouts({ script: 600000 });
    await driver.executeScript(code);
    const own = await call_in(driver)("(n) => window.__answer_sheet_bench.round(n)", text.length);
    if (own.error) throw new Error(own.error);
    return { first_pdf, own_floor: own.floor_ms };
  } finally {
    await app.close();
  }
}

const app = await launch_app(executable);
try {
  const { driver } = app;
  await wait_for_text(driver, "Typing test and practice");
  await driver.manage().setTimeouts({ script: 600000 });
  await driver.executeScript(code);
  const call = call_in(driver);
  const first = await call("(n) => window.__answer_sheet_bench.round(n)", LENGTHS[0]);
  if (first.error) throw new Error(first.error);
  await call("() => window.__answer_sheet_bench.warm()");
  await call("(n) => window.__answer_sheet_bench.round(n)", 2000);
  const fresh_text = await driver.executeScript(
    "return window.__answer_sheet_bench.typed_text(arguments[0])",
    LENGTHS[0],
  );
  // Each fresh program's first PDF alternates with a warm round here, whose PNG encoding is its floor.
  const fresh = [];
  const fresh_floors = [];
  const fresh_own_floors = [];
  const other_fresh = [];
  const other_own_floors = [];
  for (let i = 0; i < FRESH_RUNS; i++) {
    // With a second build the two take turns, each run starting with the other one.
    const turns = [
      async () => {
        const { first_pdf, own_floor } = await first_pdf_in_reports(fresh_text);
        fresh.push(first_pdf);
        fresh_own_floors.push(own_floor);
      },
      ...(other_executable
        ? [
            async () => {
              const { first_pdf, own_floor } = await first_pdf_in_reports(fresh_text, other_executable);
              other_fresh.push(first_pdf);
              other_own_floors.push(own_floor);
            },
          ]
        : []),
    ];
    for (const turn of i % 2 === 0 ? turns : [...turns].reverse()) await turn();
    const warm = await call("(n) => window.__answer_sheet_bench.round(n)", LENGTHS[0]);
    if (warm.error) throw new Error(warm.error);
    fresh_floors.push(warm.floor_ms);
  }

  console.log(
    `Answer-sheet PDF in the program's web view, median of ${ROUNDS} rounds (floor: PNG encoding of the same pages); ` +
      `load ${execFileSync("uptime").toString().split("load average:")[1].trim()}`,
  );
  for (const length of LENGTHS) {
    const rounds = [];
    for (let i = 0; i < ROUNDS; i++) {
      const result = await call("(n) => window.__answer_sheet_bench.round(n)", length);
      if (result.error) throw new Error(result.error);
      rounds.push(result);
    }
    const pdf = summarise(rounds.map((r) => r.pdf_ms)).median;
    const floor = summarise(rounds.map((r) => r.floor_ms)).median;
    const layout = summarise(rounds.map((r) => r.layout_ms)).median;
    const blob_floor = summarise(rounds.map((r) => r.blob_floor_ms)).median;
    const ratios = rounds.map((r) => r.pdf_ms / r.floor_ms);
    const { pages, pdf_bytes, png_bytes } = rounds[0];
    console.log(`  ${length.toLocaleString("en")} characters, ${pages} pages`);
    console.log(
      `    floor (PNG encoding alone)  ${floor.toFixed(0).padStart(6)} ms   (toBlob instead: ${blob_floor.toFixed(0)} ms)`,
    );
    console.log(
      `    PDF (fonts, layout, PNG, PDF writer, bytes) ${pdf.toFixed(0).padStart(6)} ms   of which layout ${layout.toFixed(0)} ms`,
    );
    console.log(
      `    ratio PDF / floor: ${(pdf / floor).toFixed(2)}x (per round ${ratios.map((r) => r.toFixed(2)).join(", ")}; goal at most 1.5x)`,
    );
    console.log(`    PDF ${(pdf_bytes / 1e6).toFixed(2)} MB for ${(png_bytes / 1e6).toFixed(2)} MB of PNG`);
    if (length === LENGTHS[0]) {
      const fresh_median = summarise(fresh).median;
      const fresh_floor = summarise(fresh_floors).median;
      console.log(
        `    first PDF of a fresh program from the results report (median of ${FRESH_RUNS}, pressed ${READ_MS} ms after ` +
          `the row shows): ${fresh_median.toFixed(0)} ms (each ${fresh.map((ms) => ms.toFixed(0)).join(", ")}), ` +
          `against its alternating warm floor ${fresh_floor.toFixed(0)} ms: ${(fresh_median / fresh_floor).toFixed(2)}x (goal at most 1.5x)`,
      );
      for (const [name, firsts, own_floors] of [
        [process.env.PROGRAM ?? "this build", fresh, fresh_own_floors],
        ...(other_executable ? [[process.env.OTHER_PROGRAM, other_fresh, other_own_floors]] : []),
      ]) {
        const first_median = summarise(firsts).median;
        const own_floor = summarise(own_floors).median;
        console.log(
          `    ${name}: first PDF ${first_median.toFixed(0)} ms (each ${firsts.map((ms) => ms.toFixed(0)).join(", ")}): ` +
            `${(first_median / fresh_floor).toFixed(2)}x the warm floor; its own floor (the same pages PNG-encoded ` +
            `right after, in each fresh program) ${own_floor.toFixed(0)} ms: ${(first_median / own_floor).toFixed(2)}x ` +
            `(per program ${firsts.map((ms, i) => (ms / own_floors[i]).toFixed(2) + "x").join(", ")})`,
        );
      }
      console.log(
        `    first PDF of the fresh program: ${first.pdf_ms.toFixed(0)} ms (its own floor ${first.floor_ms.toFixed(0)} ms), ` +
          `ratio to the warm floor ${(first.pdf_ms / floor).toFixed(2)}x (this bench's own copy of the code, cold)`,
      );
    }
  }
} finally {
  await app.close();
}
