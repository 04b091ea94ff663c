// What the page throws away while nobody types, by state: the main menu, the exam screen running (clock, caret,
// autosave), and the same screen paused (no countdown, no saves). Read from the engine's collection log
// (JSC_logGC=1); each window starts after a settle, so start-up garbage stays out of it. PREFILL characters are put
// into the box first (one edit), so the autosave has a text of that length to carry.
import { fileURLToPath } from "node:url";
import { execFileSync } from "node:child_process";
import { By } from "selenium-webdriver";
import { launch_app } from "../../e2e/harness.mjs";
import { build_page_script } from "../../e2e/page_script.mjs";
import { log_in_candidate } from "../../e2e/candidate_session.mjs";
import { enter_exam, seed_exam, typing_area, wait_for_main_menu } from "../../e2e/exam_actions.mjs";
import { busiest, collections } from "./gc_log.mjs";

const WINDOW_SECONDS = Number(process.env.WINDOW_SECONDS ?? 90);
const SETTLE_SECONDS = Number(process.env.SETTLE_SECONDS ?? 15);
const PREFILL = Number(process.env.PREFILL ?? 7000);
const PROGRAM = process.env.PROGRAM;
// MENU=0 leaves out the main menu's window.
const MENU = process.env.MENU !== "0";
const load_average = () => execFileSync("uptime").toString().split("load average:")[1].trim();

const app = await launch_app({ env: { JSC_logGC: "1" }, ...(PROGRAM ? { executable: PROGRAM } : {}) });
try {
  const { driver } = app;
  /** Everything collected so far, in MB: what each collection freed, added up, and how many collections. */
  const freed = () => {
    const list = busiest(collections(app.error_output()));
    return { mb: list.reduce((sum, c) => sum + Math.max(0, c.before_kb - c.after_kb), 0) / 1024, count: list.length };
  };
  async function measure(state) {
    await driver.sleep(SETTLE_SECONDS * 1000);
    const from = freed();
    await driver.sleep(WINDOW_SECONDS * 1000);
    const to = freed();
    const mb = to.mb - from.mb;
    console.log(
      `${state.padEnd(14)} ${mb.toFixed(1)} MB freed in ${WINDOW_SECONDS} s = ${((mb * 1024) / WINDOW_SECONDS).toFixed(0)} KB/s ` +
        `(${to.count - from.count} collections); load ${load_average()}`,
    );
  }
  await wait_for_main_menu(driver);
  await driver.executeScript(await build_page_script(fileURLToPath(new URL("./page.ts", import.meta.url))));
  const paper = await driver.executeScript("return window.__memory_exam_paper(arguments[0])", 7000);
  const candidate = await seed_exam(driver, { papers: { English: paper }, minutes: 120 });
  if (MENU) await measure("main menu");
  await log_in_candidate(driver, candidate.roll, candidate.password);
  await enter_exam(driver, "Start test");
  await typing_area(driver);
  if (PREFILL > 0) {
    await driver.executeScript(
      `const box = document.querySelector("textarea[aria-label='Typing area']");
       box.focus();
       document.execCommand("insertText", false, arguments[0]);`,
      paper.slice(0, PREFILL),
    );
  }
  await measure(`exam, ${PREFILL} ch`);
  await driver.findElement(By.css("button[aria-label='Pause']")).click();
  await measure("exam paused");
} finally {
  await app.close();
}
