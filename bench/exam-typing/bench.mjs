// The exam screen in the real program: keystroke to painted frame as the typed text grows over a 7,000-character
// paper, with the countdown ticking and the autosave storing the text, against a bare textarea in the same window.
import { fileURLToPath } from "node:url";
import { launch_app } from "../../e2e/harness.mjs";
import { build_page_script } from "../../e2e/page_script.mjs";
import { log_in_candidate } from "../../e2e/candidate_session.mjs";
import { enter_exam, seed_exam, TYPING_AREA, typing_area, wait_for_main_menu } from "../../e2e/exam_actions.mjs";
import { report_keystrokes } from "../keystroke_report.mjs";

const PAPER_LENGTH = 7000;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const code = await build_page_script(fileURLToPath(new URL("./measure.ts", import.meta.url)));

const app = await launch_app();
try {
  const { driver } = app;
  await wait_for_main_menu(driver);
  await driver.executeScript(code);
  const paper = await driver.executeScript("return window.__bench_paper(arguments[0])", PAPER_LENGTH);
  const first = Number(process.env.BENCH_FIRST ?? 1);
  const last = Number(process.env.BENCH_LAST ?? PAPER_LENGTH - 1);
  // Long enough that the countdown never ends the attempt during the run.
  const candidate = await seed_exam(driver, { language: "Hindi", papers: { Hindi: paper }, minutes: 600 });
  await log_in_candidate(driver, candidate.roll, candidate.password);
  await enter_exam(driver, "Start test");
  await typing_area(driver);
  await sleep(500);

  await driver.executeScript(
    "window.__practice_bench.start(arguments[0], arguments[1], arguments[2], arguments[3])",
    paper,
    first,
    last,
    TYPING_AREA.css,
  );
  let state;
  do {
    await sleep(2000);
    state = await driver.executeScript(
      "return { status: window.__practice_bench.status, error: window.__practice_bench.error }",
    );
  } while (state.status === "running");
  if (state.status !== "done") throw new Error(`bench failed: ${state.error}`);
  const { samples, script } = await driver.executeScript(
    "return { samples: window.__practice_bench.samples, script: window.__practice_bench.script }",
  );
  report_keystrokes({
    heading: `Exam screen, keystroke to painted frame: ${PAPER_LENGTH}-character Hindi paper, countdown and autosave running`,
    view_label: "exam screen",
    samples,
    script,
    first,
    last,
  });
} finally {
  await app.close();
}
