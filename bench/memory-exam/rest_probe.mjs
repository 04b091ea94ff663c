// What the page throws away while nobody types, by state: the main menu, the exam screen running (clock, caret,
// autosave), and the same screen paused (no countdown, no saves). Read from the engine's collection log
// (JSC_logGC=1); each window starts after a settle, so start-up garbage stays out of it. PREFILL characters are put
// into the box first (one edit), so the autosave has a text of that length to carry.
import { execFileSync } from "node:child_process";
import { By } from "selenium-webdriver";
import { busiest, collections } from "./gc_log.mjs";
import { fill_box, launch_program, open_exam, seed_paper_exam } from "./exam_on_paper.mjs";

const WINDOW_SECONDS = Number(process.env.WINDOW_SECONDS ?? 90);
const SETTLE_SECONDS = Number(process.env.SETTLE_SECONDS ?? 15);
const PREFILL = Number(process.env.PREFILL ?? 7000);
// MENU=0 leaves out the main menu's window.
const MENU = process.env.MENU !== "0";
const load_average = () => execFileSync("uptime").toString().split("load average:")[1].trim();

const app = await launch_program({ JSC_logGC: "1" });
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
  const { paper, candidate } = await seed_paper_exam(driver);
  if (MENU) await measure("main menu");
  await open_exam(driver, candidate);
  if (PREFILL > 0) await fill_box(driver, paper.slice(0, PREFILL));
  await measure(`exam, ${PREFILL} ch`);
  await driver.findElement(By.css("button[aria-label='Pause']")).click();
  await measure("exam paused");
} finally {
  await app.close();
}
