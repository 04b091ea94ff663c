// The typing screens at rest: CPU of every process of the program and frames reaching the X server while the clock
// runs and nobody types, from just after a word typed by real keys, on the exam screen and on the practice screen
// with a time limit, against the floor: a bare WebKitGTK window holding only a focused text box (its caret
// blinking), measured the same way in the same run; and the same window with its caret shown steady, as the program
// keeps it, which pays nothing for a caret at all.
import { execFileSync, spawn } from "node:child_process";
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { By, Key, until } from "selenium-webdriver";
import { launch_app, TEST_EXECUTABLE } from "../../e2e/harness.mjs";
import { button, find, wait_for_path } from "../../e2e/page_actions.mjs";
import { log_in_candidate, seed_candidate } from "../../e2e/candidate_session.mjs";
import { enter_exam, seed_exam, typing_area, wait_for_main_menu } from "../../e2e/exam_actions.mjs";
import { process_name, program_family } from "../process_memory.mjs";
import { window_of } from "../program_window.mjs";

const SECONDS = Number(process.env.SECONDS ?? 20);
const RUNS = Number(process.env.RUNS ?? 2);
// Another build of the program (for example one from before a change) to measure beside this one.
const OTHER = process.env.OTHER_PROGRAM;
// PROGRAM measures another build in place of this one.
const PROGRAM = process.env.PROGRAM ?? TEST_EXECUTABLE;
const build = (name) => fileURLToPath(new URL(`../../build/bench/${name}`, import.meta.url));
const TICKS_PER_SECOND = Number(execFileSync("getconf", ["CLK_TCK"]).toString());
const load_average = () => execFileSync("uptime").toString().split("load average:")[1].trim();
const PAPER = "the quick brown fox jumps over the lazy dog ".repeat(40);

/** User and system ticks of a process so far, 0 once it is gone. */
function cpu_ticks(pid) {
  try {
    const fields = readFileSync(`/proc/${pid}/stat`, "utf8").split(") ")[1].split(" ");
    return Number(fields[11]) + Number(fields[12]);
  } catch {
    return 0;
  }
}

/** Types `text` into the box by real key presses through the X server, as a typist's keyboard sends them. */
async function type_for_real(app, box, text) {
  await box.click();
  // The click puts the caret where it lands; the keys go at the end of what is typed.
  const typed = await app.driver.executeScript(
    "const box = arguments[0]; box.setSelectionRange(box.value.length, box.value.length); return box.value;",
    box,
  );
  const window = window_of(program_family(app));
  execFileSync("xdotool", ["windowfocus", "--sync", window]);
  execFileSync("xdotool", ["type", "--delay", "60", text]);
  await app.driver.wait(
    async () => (await box.getAttribute("value")) === typed + text,
    10000,
    "the typed keys never arrived",
  );
}

// A long answer: short lines, so the typing box scrolls and shows its scrollbar before practice reaches the end of
// its passage and finishes.
const LONG_LINES = 24;

/** Types LONG_LINES lines into the box found by `css`, the first on its own: a screen may redraw its box then. */
async function type_long_answer(driver, css) {
  for (const lines of [1, LONG_LINES - 1]) {
    const box = await driver.wait(until.elementLocated(By.css(css)), 10000);
    const typed = await box.getAttribute("value");
    await box.sendKeys(`the${Key.ENTER}`.repeat(lines));
    const expected = typed + "the\n".repeat(lines);
    await driver.wait(
      async () => (await driver.findElement(By.css(css)).getAttribute("value")) === expected,
      60000,
      "the long answer never arrived",
    );
  }
  if (!(await driver.executeScript("return document.querySelector(arguments[0]).scrollTop > 0", css)))
    throw new Error("the long answer did not scroll the box");
}

/**
 * Threads (and processes) the window's process starts while at rest, each by the name it ends up with, recorded by
 * the kernel's task tracepoints through perf; resolves to null where perf cannot record them. The names tell the
 * program's own threads (unnamed ones keep the program's name) from WebKit's: the window's process holds a script
 * engine for the page's messages to the host, and its garbage collector starts a collector thread and its helpers
 * afresh after they have been idle a while, which is no work of ours.
 */
function threads_started(pid) {
  const folder = mkdtempSync(join(tmpdir(), "kesto-rest-threads-"));
  const data = join(folder, "perf.data");
  const recorder = spawn(
    "perf",
    [
      "record",
      "-q",
      "-o",
      data,
      "-e",
      "task:task_newtask,task:task_rename",
      "-p",
      String(pid),
      "--",
      "sleep",
      String(SECONDS),
    ],
    { stdio: "ignore" },
  );
  return new Promise((resolve) => {
    recorder.on("error", () => resolve(null));
    recorder.on("exit", (code) => {
      try {
        const script = execFileSync("perf", ["script", "-i", data, "-F", "event,trace"], {
          encoding: "utf8",
          stdio: ["ignore", "pipe", "ignore"],
        });
        resolve(code === 0 ? started_names(script) : null);
      } catch {
        resolve(null);
      } finally {
        rmSync(folder, { recursive: true, force: true });
      }
    });
  });
}

const CLONE_THREAD = 0x10000;

/**
 * The names of the tasks started in perf's lines, in order: a new thread keeps its starter's name until it names
 * itself; a new process is marked as one.
 */
function started_names(script) {
  const names = new Map();
  for (const line of script.split("\n")) {
    const started = line.match(/task_newtask: pid=(\d+) comm=(.*) clone_flags=([0-9a-f]+) /);
    if (started) {
      const thread = (parseInt(started[3], 16) & CLONE_THREAD) !== 0;
      names.set(started[1], { name: started[2], thread });
      continue;
    }
    const renamed = line.match(/task_rename: pid=(\d+) oldcomm=.* newcomm=(.*) oom_score_adj=/);
    if (renamed && names.has(renamed[1])) names.get(renamed[1]).name = renamed[2];
  }
  return [...names.values()].map(({ name, thread }) => (thread ? name : `${name} (a process)`));
}

/** "N (name n, …)" for the tasks started, most frequent name first. */
function started_summary(names) {
  if (names === null) return "?";
  const counts = new Map();
  for (const name of names) counts.set(name, (counts.get(name) ?? 0) + 1);
  const parts = [...counts].sort((a, b) => b[1] - a[1]).map(([name, count]) => `${name} ${count}`);
  return parts.length === 0 ? "0" : `${names.length} (${parts.join(", ")})`;
}

/**
 * CPU in % of one core, by process name and in total, frames per second, and threads the window's process started,
 * over SECONDS of rest.
 */
async function at_rest(app) {
  const pids = program_family(app);
  const window = window_of(pids);
  const frames_child = spawn(build("x_probe"), ["frames", window, String(SECONDS)]);
  let frames_text = "";
  frames_child.stdout.on("data", (chunk) => (frames_text += chunk));
  const done = new Promise((resolve) => frames_child.on("exit", resolve));
  const started_threads = threads_started(app.program_pids()[0]);
  const before = pids.map(cpu_ticks);
  const started = Date.now();
  await done;
  const after = pids.map(cpu_ticks);
  const seconds = (Date.now() - started) / 1000;
  const by_name = {};
  let total = 0;
  pids.forEach((pid, i) => {
    const percent = ((after[i] - before[i]) / TICKS_PER_SECOND / seconds) * 100;
    by_name[process_name(pid)] = (by_name[process_name(pid)] ?? 0) + percent;
    total += percent;
  });
  return { total, by_name, frames: Number(frames_text.trim()) / seconds, threads: await started_threads };
}

/** GTK settings for a window started with them: a blink time too long to come round, as the program sets its own. */
function steady_caret_settings() {
  const home = mkdtempSync(join(tmpdir(), "kesto-rest-cpu-"));
  mkdirSync(join(home, "gtk-3.0"));
  writeFileSync(join(home, "gtk-3.0", "settings.ini"), "[Settings]\ngtk-cursor-blink-time=2147483647\n");
  return home;
}

async function floor({ steady = false } = {}) {
  const config_home = steady ? steady_caret_settings() : null;
  const env = config_home ? { XDG_CONFIG_HOME: config_home } : {};
  const app = await launch_app({ executable: build("textarea-window"), env });
  try {
    const box = await app.driver.wait(until.elementLocated(By.css("textarea")), 20000);
    await type_for_real(app, box, "the");
    return await at_rest(app);
  } finally {
    await app.close();
    if (config_home) rmSync(config_home, { recursive: true, force: true });
  }
}

async function exam(executable, { long = false } = {}) {
  const app = await launch_app({ executable });
  try {
    const { driver } = app;
    await wait_for_main_menu(driver);
    const candidate = await seed_exam(driver, { papers: { English: PAPER }, minutes: 600 });
    await log_in_candidate(driver, candidate.roll, candidate.password);
    await enter_exam(driver, "Start test");
    if (long) await type_long_answer(driver, "textarea[aria-label='Typing area']");
    await type_for_real(app, await typing_area(driver), "the");
    return await at_rest(app);
  } finally {
    await app.close();
  }
}

async function practice(executable, { long = false } = {}) {
  const app = await launch_app({ executable });
  try {
    const { driver } = app;
    await wait_for_main_menu(driver);
    await seed_candidate(driver, { roll: "102", password: "1357", name: "Ravi Kumar" });
    await log_in_candidate(driver, "102", "1357");
    await (await button(driver, "Practice")).click();
    await wait_for_path(driver, "/candidate/practice");
    await (await find(driver, { xpath: "//button[@role='combobox']" })).click();
    await (await find(driver, { xpath: "//*[@role='option'][normalize-space()='15 minutes']" })).click();
    await (await button(driver, "Start practice")).click();
    if (long) await type_long_answer(driver, "[data-slot=practice-typing-box]");
    await type_for_real(app, await find(driver, { css: "[data-slot=practice-typing-box]" }), "the");
    return await at_rest(app);
  } finally {
    await app.close();
  }
}

// ONLY=exam (a list of name beginnings, comma-separated) measures those screens alone beside the two floors.
const ONLY = process.env.ONLY?.split(",");
const targets = [
  { name: "floor (bare window, focused text box)", measure: floor },
  { name: "floor, its caret steady", measure: () => floor({ steady: true }) },
  { name: "exam screen", measure: () => exam(PROGRAM) },
  { name: "practice screen, 15-minute limit", measure: () => practice(PROGRAM) },
  { name: "exam screen, at rest after a long answer", measure: () => exam(PROGRAM, { long: true }) },
  { name: "practice screen, at rest after a long answer", measure: () => practice(PROGRAM, { long: true }) },
  ...(OTHER
    ? [
        { name: `exam screen (${OTHER})`, measure: () => exam(OTHER) },
        { name: `practice screen (${OTHER})`, measure: () => practice(OTHER) },
        { name: `exam, long answer (${OTHER})`, measure: () => exam(OTHER, { long: true }) },
        { name: `practice, long answer (${OTHER})`, measure: () => practice(OTHER, { long: true }) },
      ]
    : []),
].filter((target, i) => i <= 1 || !ONLY || ONLY.some((start) => target.name.startsWith(start)));

console.log(`At rest: ${SECONDS} s with the clock running and no key pressed, ${RUNS} runs alternating.`);
const results = targets.map(() => []);
for (let run = 0; run < RUNS; run++) {
  for (const [i, target] of targets.entries()) {
    const result = await target.measure();
    results[i].push(result);
    const parts = Object.entries(result.by_name)
      .map(([name, percent]) => `${name} ${percent.toFixed(1)}`)
      .join(", ");
    console.log(
      `  run ${run + 1} ${target.name}: CPU ${result.total.toFixed(1)} % of a core (${parts}), ` +
        `${result.frames.toFixed(1)} frames/s, threads started by the window's process: ${started_summary(result.threads)}; ` +
        `load ${load_average()}`,
    );
  }
}
const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];
const floor_cpu = median(results[0].map((r) => r.total));
const steady_cpu = median(results[1].map((r) => r.total));
console.log("Medians (goal: at most 2 % of a core above the floor; frames only for the clock's text and the caret):");
for (const [i, target] of targets.entries()) {
  const cpu = median(results[i].map((r) => r.total));
  const frames = median(results[i].map((r) => r.frames));
  // The two floors are the baselines: nothing to compare them with.
  const extra =
    i <= 1
      ? ""
      : `, ${(cpu - floor_cpu).toFixed(1)} % above the floor, ${(cpu - steady_cpu).toFixed(1)} % above the steady one`;
  console.log(`  ${target.name.padEnd(46)} CPU ${cpu.toFixed(1)} %${extra}; ${frames.toFixed(1)} frames/s`);
}
