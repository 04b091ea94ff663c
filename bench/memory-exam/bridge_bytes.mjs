// What the exam screen sends to the host a minute, while a candidate types at a steady pace and while they rest, with
// PREFILL characters already in the box (an answer well into the exam). Counts the JSON of every call's arguments at
// the page's bridge, by command. The keys go in as in gc_probe (insertText in the box, the same input path as a key).
import { fileURLToPath } from "node:url";
import { execFileSync } from "node:child_process";
import { launch_app } from "../../e2e/harness.mjs";
import { build_page_script } from "../../e2e/page_script.mjs";
import { log_in_candidate } from "../../e2e/candidate_session.mjs";
import { enter_exam, seed_exam, typing_area, wait_for_main_menu } from "../../e2e/exam_actions.mjs";

const SECONDS = Number(process.env.SECONDS ?? 60);
const KEYS_PER_SECOND = Number(process.env.KEYS_PER_SECOND ?? 5);
const PREFILL = Number(process.env.PREFILL ?? 9000);
const PROGRAM = process.env.PROGRAM;
const load_average = () => execFileSync("uptime").toString().split("load average:")[1].trim();

const app = await launch_app(PROGRAM ? { executable: PROGRAM } : {});
try {
  const { driver } = app;
  await wait_for_main_menu(driver);
  await driver.executeScript(await build_page_script(fileURLToPath(new URL("./page.ts", import.meta.url))));
  const paper = await driver.executeScript("return window.__memory_exam_paper(arguments[0])", 7000);
  const candidate = await seed_exam(driver, { papers: { English: paper }, minutes: 120 });
  await log_in_candidate(driver, candidate.roll, candidate.password);
  await enter_exam(driver, "Start test");
  await typing_area(driver);
  const answer = paper.repeat(Math.ceil((PREFILL + 1) / paper.length));
  await driver.executeScript(
    `const box = document.querySelector("textarea[aria-label='Typing area']");
     box.focus();
     document.execCommand("insertText", false, arguments[0]);
     const host = window.__KESTO_HOST__;
     const invoke = host.invoke;
     window.__sent = {};
     host.invoke = (command, args, options) => {
       const entry = (window.__sent[command] ??= { calls: 0, bytes: 0 });
       entry.calls++;
       entry.bytes += args instanceof Uint8Array ? args.length : JSON.stringify(args ?? {}).length;
       return invoke(command, args, options);
     };`,
    answer.slice(0, PREFILL),
  );
  const take = () => driver.executeScript("const sent = window.__sent; window.__sent = {}; return sent;");
  const line = (phase, sent) => {
    const total = Object.values(sent).reduce((sum, entry) => sum + entry.bytes, 0);
    const parts = Object.entries(sent)
      .map(([command, entry]) => `${command} ${entry.calls} calls ${(entry.bytes / 1024).toFixed(1)} KB`)
      .join(", ");
    console.log(
      `${phase.padEnd(7)} ${((total / 1024) * (60 / SECONDS)).toFixed(1)} KB a minute (${parts || "nothing"}); ` +
        `load ${load_average()}`,
    );
  };
  // Let the prefill's own save go first.
  await driver.sleep(6000);
  await take();
  await driver.manage().setTimeouts({ script: SECONDS * 1000 + 60000 });
  await driver.executeAsyncScript(
    `const [text, keys, per_second, done] = arguments;
     const box = document.querySelector("textarea[aria-label='Typing area']");
     let i = 0;
     const timer = setInterval(() => {
       box.setSelectionRange(box.value.length, box.value.length);
       document.execCommand("insertText", false, text[i % text.length]);
       if (++i >= keys) { clearInterval(timer); done(); }
     }, 1000 / per_second);`,
    answer.slice(PREFILL),
    SECONDS * KEYS_PER_SECOND,
    KEYS_PER_SECOND,
  );
  line("typing", await take());
  await driver.sleep(SECONDS * 1000);
  line("at rest", await take());
  const typed = await driver.executeScript(
    "return document.querySelector(\"textarea[aria-label='Typing area']\").value.length",
  );
  console.log(`${typed} characters in the box; ${PREFILL} put in before, ${KEYS_PER_SECOND} keys/s, ${SECONDS} s each`);
} finally {
  await app.close();
}
