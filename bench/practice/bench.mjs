// The practice screen's running view in the real program, on the longest built-in Hindi passage: keystroke to
// painted frame as the typed text grows to the passage's length, against a bare textarea in the same window.
import { fileURLToPath } from "node:url";
import { launch_app, invoke_from_page, wait_for_text } from "../../e2e/harness.mjs";
import { button, find, wait_for_path } from "../../e2e/page_actions.mjs";
import { build_page_script } from "../../e2e/page_script.mjs";
import { log_in_candidate, seed_candidate } from "../../e2e/candidate_session.mjs";
import { report_keystrokes } from "../keystroke_report.mjs";

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const code = await build_page_script(fileURLToPath(new URL("./measure.ts", import.meta.url)));

const app = await launch_app();
try {
  const { driver } = app;
  await wait_for_text(driver, "Typing test and practice");
  await seed_candidate(driver, { roll: "101", password: "2468", name: "Bench Typist", language: "Hindi" });
  const longest = await invoke_from_page(driver, "plugin:sql|select", {
    db: "sqlite:typingtest.db",
    query: "SELECT title, content FROM practice_master WHERE language = 'Hindi' ORDER BY length(content) DESC LIMIT 1",
    values: [],
  });
  const [{ title, content }] = longest.value;
  // Every keystroke but the last, which would finish the attempt.
  const first = Number(process.env.BENCH_FIRST ?? 1);
  const last = Number(process.env.BENCH_LAST ?? content.length - 1);

  await log_in_candidate(driver, "101", "2468");
  await (await button(driver, "Practice")).click();
  await wait_for_path(driver, "/candidate/practice");
  await (await find(driver, { xpath: "//button[@role='combobox']" })).click();
  await (await find(driver, { xpath: "//*[@role='option'][normalize-space()='No limit']" })).click();
  await (await find(driver, { xpath: `//*[@data-slot='passage-row'][.//span[normalize-space()='${title}']]` })).click();
  await wait_for_text(driver, `Selected: ${title} (${content.length} characters)`);
  await (await button(driver, "Start practice")).click();
  await find(driver, { css: "[data-slot=practice-typing-box]" });
  await sleep(500);

  await driver.executeScript(code);
  await driver.executeScript(
    "window.__practice_bench.start(arguments[0], arguments[1], arguments[2])",
    content,
    first,
    last,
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
    heading: `Practice screen, running view, keystroke to painted frame: "${title}" (${content.length} characters)`,
    view_label: "practice running view",
    samples,
    script,
    first,
    last,
  });
} finally {
  await app.close();
}
