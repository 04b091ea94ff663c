// Whether a key's cost settles as the page's script warms up: real keys (XTest, timed to the typing box's pixels)
// typed into the exam's box on a 7,000-character English paper for TYPING_SECONDS at one key every INTERVAL ms, printing
// for each WINDOW seconds the median and p95 to pixels and the web process's processor time a key by thread: the
// page's (main), the script compilers' (JITWorker) and the allocator's unnamed thread, which gives freed memory back.
// Run with e2e/with_xvfb.sh node bench/keystroke/warm_up_probe.mjs (after bench/keystroke/run.sh has built x_probe).
import { execFileSync, spawn } from "node:child_process";
import { createInterface } from "node:readline";
import { fileURLToPath } from "node:url";
import { window_of } from "../program_window.mjs";
import { summarise } from "../driver.mjs";
import { exam_on_paper, launch_program } from "../memory-exam/exam_on_paper.mjs";
import { count_web_threads, load_average, processes_of } from "./key_costs.mjs";

const SECONDS = Number(process.env.TYPING_SECONDS ?? 150);
const INTERVAL = Number(process.env.INTERVAL ?? 100);
const WINDOW = Number(process.env.WINDOW ?? 15);
const X_PROBE = fileURLToPath(new URL("../../build/bench/x_probe", import.meta.url));
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const app = await launch_program();
try {
  const { driver } = app;
  const { paper } = await exam_on_paper(driver);
  const box = await driver.executeScript(`const r = document.querySelector("textarea[aria-label='Typing area']")
    .getBoundingClientRect(); return [r.left, r.top, r.width, r.height].map(Math.round);`);
  const window = window_of(app.program_pids());
  execFileSync("xdotool", ["windowfocus", "--sync", window]);
  const probe = spawn(X_PROBE, ["keys", window, ...box.map(String)]);
  const answers = createInterface({ input: probe.stdout })[Symbol.asyncIterator]();
  const processes = processes_of(app);
  console.log(
    `Real keys into the exam's box every ${INTERVAL} ms for ${SECONDS} s, by ${WINDOW} s window; load ${load_average()}`,
  );
  const keys_per_window = Math.round((WINDOW * 1000) / INTERVAL);
  const windows = Math.floor(SECONDS / WINDOW);
  let typed = 0;
  for (let w = 0; w < windows; w++) {
    const threads = count_web_threads(processes);
    const samples = [];
    const start = Date.now();
    for (let k = 0; k < keys_per_window; k++) {
      const due = start + k * INTERVAL;
      if (due > Date.now()) await sleep(due - Date.now());
      const character = paper[typed++ % paper.length];
      probe.stdin.write(`${character === " " ? "space" : character === "\n" ? "Return" : character}\n`);
      const { value } = await answers.next();
      if (value !== "unseen") samples.push(Number(value));
    }
    const spent = threads();
    const per_key = (name) => ((spent[name] ?? 0) / keys_per_window).toFixed(1);
    const { median, p95 } = summarise(samples);
    console.log(
      `  keys ${w * keys_per_window + 1}-${(w + 1) * keys_per_window}: ${median.toFixed(1)}/${p95.toFixed(1)} ms; ` +
        `cpu ms/key main ${per_key("main")}, JITWorker ${per_key("JITWorker")}, allocator ${per_key("WebKitWebProces")}; ` +
        `load ${load_average().split(",")[0]}`,
    );
  }
  probe.stdin.end();
  probe.kill();
} finally {
  await app.close();
}
