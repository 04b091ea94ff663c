// What the exam screen sends to the host a minute, while a candidate types at a steady pace and while they rest, with
// PREFILL characters already in the box (an answer well into the exam). Counts the JSON of every call's arguments at
// the page's bridge, by command. The keys go in as in gc_probe (insertText in the box, the same input path as a key).
import { execFileSync } from "node:child_process";
import { exam_on_paper, fill_box, launch_program, typed_length } from "./exam_on_paper.mjs";

const SECONDS = Number(process.env.SECONDS ?? 60);
const KEYS_PER_SECOND = Number(process.env.KEYS_PER_SECOND ?? 5);
const PREFILL = Number(process.env.PREFILL ?? 9000);
const load_average = () => execFileSync("uptime").toString().split("load average:")[1].trim();

const app = await launch_program();
try {
  const { driver } = app;
  const { paper } = await exam_on_paper(driver);
  const answer = paper.repeat(Math.ceil((PREFILL + 1) / paper.length));
  await fill_box(
    driver,
    answer.slice(0, PREFILL),
    `const host = window.__KESTO_HOST__;
     const invoke = host.invoke;
     window.__sent = {};
     host.invoke = (command, args, options) => {
       const entry = (window.__sent[command] ??= { calls: 0, bytes: 0 });
       entry.calls++;
       entry.bytes += args instanceof Uint8Array ? args.length : JSON.stringify(args ?? {}).length;
       return invoke(command, args, options);
     };`,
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
  const typed = await typed_length(driver);
  console.log(`${typed} characters in the box; ${PREFILL} put in before, ${KEYS_PER_SECOND} keys/s, ${SECONDS} s each`);
} finally {
  await app.close();
}
