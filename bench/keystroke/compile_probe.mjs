// Which of the page's functions the script engine compiles again and again while a candidate types: the exam screen
// on a 7,000-character English paper, KEYS real keys through the X server, with the engine reporting each optimising
// compile. A function compiled many times over is being thrown out of its optimised code (a change of object shape or
// argument type) and is ours to steady. Run with e2e/with_xvfb.sh node.
import { execFileSync } from "node:child_process";
import { fileURLToPath } from "node:url";
import { launch_app } from "../../e2e/harness.mjs";
import { build_page_script } from "../../e2e/page_script.mjs";
import { log_in_candidate } from "../../e2e/candidate_session.mjs";
import { enter_exam, seed_exam, TYPING_AREA, wait_for_main_menu } from "../../e2e/exam_actions.mjs";
import { find } from "../../e2e/page_actions.mjs";
import { with_apps } from "../driver.mjs";
import { descendants } from "../process_memory.mjs";
import { load_average } from "./key_costs.mjs";

const KEYS = Number(process.env.KEYS ?? 600);
const SCREEN = process.env.SCREEN ?? "exam";
const PREFILL = Number(process.env.PREFILL ?? 0);
const passage_code = await build_page_script(fileURLToPath(new URL("./measure.ts", import.meta.url)));

await with_apps(async (opened) => {
  const app = opened(
    await launch_app({
      executable: process.env.PROGRAM,
      env: {
        JSC_reportBaselineCompileTimes: "true",
        JSC_reportDFGCompileTimes: "true",
        JSC_reportFTLCompileTimes: "true",
      },
    }),
  );
  const { driver } = app;
  await wait_for_main_menu(driver);
  await driver.executeScript(passage_code);
  const content = await driver.executeScript("return window.__english_passage(arguments[0])", 7000);
  const candidate = await seed_exam(driver, { language: "English", papers: { English: content }, minutes: 600 });
  await log_in_candidate(driver, candidate.roll, candidate.password);
  await enter_exam(driver, "Start test");
  const box = await find(driver, TYPING_AREA, 10000);
  await box.click();
  // PREFILL characters put in first in one edit, as a long answer stands, so the keys type near the paper's end.
  await driver.executeScript(
    `const box = arguments[0];
     box.setSelectionRange(box.value.length, box.value.length);
     if (arguments[1]) document.execCommand("insertText", false, arguments[1]);`,
    box,
    content.slice(0, PREFILL),
  );
  const before = app.error_output().length;
  const window = app
    .program_pids()
    .flatMap((pid) => [pid, ...descendants(pid)])
    .map((pid) => {
      try {
        return execFileSync("xdotool", ["search", "--onlyvisible", "--pid", String(pid)])
          .toString()
          .trim();
      } catch {
        return "";
      }
    })
    .find(Boolean)
    .split("\n")[0];
  execFileSync("xdotool", ["windowfocus", "--sync", window]);
  // The text typed a piece at a time, so the screen paints between the keys as it does for a typist.
  const text = content.slice(PREFILL, PREFILL + KEYS).replaceAll("\n", " ");
  for (let at = 0; at < text.length; at += 50) {
    execFileSync("xdotool", ["type", "--delay", "40", text.slice(at, at + 50)]);
  }
  const typed = await driver
    .executeScript("return String(document.querySelector(arguments[0]).value.length)", TYPING_AREA.css)
    .catch((error) => `unknown (${error.message})`);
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
