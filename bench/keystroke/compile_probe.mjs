// Which of the page's functions the script engine compiles again and again while a candidate types: the exam screen
// on a 7,000-character English paper, KEYS real keys through the X server, with the engine reporting each optimising
// compile. A function compiled many times over is being thrown out of its optimised code (a change of object shape or
// argument type) and is ours to steady. Run with e2e/with_xvfb.sh node.
import { execFileSync } from "node:child_process";
import { with_apps } from "../driver.mjs";
import { exam_on_paper, fill_box, launch_program, typed_length } from "../memory-exam/exam_on_paper.mjs";
import { program_family } from "../process_memory.mjs";
import { window_of } from "../program_window.mjs";
import { load_average } from "./key_costs.mjs";
import { WORD_PAPER } from "./word_paper.mjs";

const KEYS = Number(process.env.KEYS ?? 600);
const SCREEN = process.env.SCREEN ?? "exam";
const PREFILL = Number(process.env.PREFILL ?? 0);

await with_apps(async (opened) => {
  const app = opened(
    await launch_program({
      JSC_reportBaselineCompileTimes: "true",
      JSC_reportDFGCompileTimes: "true",
      JSC_reportFTLCompileTimes: "true",
    }),
  );
  const { driver } = app;
  const { paper: content, area: box } = await exam_on_paper(driver, { minutes: 600, writer: WORD_PAPER });
  await box.click();
  // PREFILL characters put in first in one edit, as a long answer stands, so the keys type near the paper's end.
  if (PREFILL) await fill_box(driver, content.slice(0, PREFILL));
  const before = app.error_output().length;
  const window = window_of(program_family(app));
  execFileSync("xdotool", ["windowfocus", "--sync", window]);
  // The text typed a piece at a time, so the screen paints between the keys as it does for a typist.
  const text = content.slice(PREFILL, PREFILL + KEYS).replaceAll("\n", " ");
  for (let at = 0; at < text.length; at += 50) {
    execFileSync("xdotool", ["type", "--delay", "40", text.slice(at, at + 50)]);
  }
  // Under load the window is still taking keys when xdotool returns: its compiles for them count too.
  await driver.wait(async () => (await typed_length(driver)) >= PREFILL + text.length, 30000).catch(() => {});
  const typed = await typed_length(driver).catch((error) => `unknown (${error.message})`);
  const log = app.error_output().slice(before);
  const counts = new Map();
  // Milliseconds of compiling by tier, from the engine's own report of each compile.
  const tiers = {};
  for (const line of log.split("\n")) {
    const timed = /(?:Optimized|Compiled) .*? (?:using|with) (\w+).*? in ([\d.]+) ms/.exec(line);
    if (timed) tiers[timed[1]] = (tiers[timed[1]] ?? 0) + Number(timed[2]);
    const found = /Optimized (\S*?#\w+):.*? using (\w+) with/.exec(line);
    if (!found) continue;
    const key = `${found[1]} ${found[2]}`;
    counts.set(key, (counts.get(key) ?? 0) + 1);
  }
  const total = [...counts.values()].reduce((a, b) => a + b, 0);
  console.log(
    `${SCREEN}: ${total} optimising compiles while typing ${text.length} keys (box holds ${typed}); load ${load_average()}`,
  );
  console.log(
    `  compiling ms by tier: ${Object.entries(tiers)
      .map(([tier, ms]) => `${tier} ${ms.toFixed(0)}`)
      .join(", ")}`,
  );
  for (const [name, count] of [...counts].sort((a, b) => b[1] - a[1]).slice(0, 25)) console.log(`  ${count} ${name}`);
  if (total === 0) console.log(log.split("\n").slice(0, 20).join("\n"));
});
