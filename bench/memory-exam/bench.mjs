// The program's memory over a long exam: a candidate types at a steady pace on the real exam screen (countdown and
// autosave running) while the memory of all its processes is sampled every minute, beside a bare WebKit text box
// typed the same keys at the same time (the floor: what WebKit itself keeps).
import { execFileSync } from "node:child_process";
import { fileURLToPath } from "node:url";
import { By, Key, until } from "selenium-webdriver";
import { launch_app } from "../../e2e/harness.mjs";
import { descendants, memory_mb, process_name } from "../process_memory.mjs";
import { busiest, collections, collections_line } from "./gc_log.mjs";
import { start_display, x_typist } from "./x_typist.mjs";
import { launch_program, open_exam, seed_paper_exam } from "./exam_on_paper.mjs";
import { cut_timers, hide_parts, screen_probe } from "./screen_probes.mjs";
import { attach_heaptrack, HEAPTRACK_ENV } from "./heap_attach.mjs";

const MINUTES = Number(process.env.MINUTES ?? 3);
const SAMPLE_SECONDS = Number(process.env.SAMPLE_SECONDS ?? 60);
const KEYS_PER_SECOND = Number(process.env.KEYS_PER_SECOND ?? 5);
const COMPOSITING = process.env.COMPOSITING ?? "off";
// PROGRAM: another build of the program (an older one, for a before/after figure); the test build of this tree by
// default.
// GC_LOG=1: the JavaScript engine logs its collections, and each sample tells garbage from what a full one keeps.
const GC_LOG = process.env.GC_LOG === "1";
// KEYS=x presses the keys through the X server (the floor then gets an X display of its own); by default each key is
// a WebDriver command, which also runs the driver's own script in each page.
const KEYS = process.env.KEYS ?? "webdriver";
if (!["webdriver", "x"].includes(KEYS)) throw new Error("KEYS must be webdriver or x");
// PROBE=name: the program's exam screen with one part switched off (see screen_probes.mjs); the floor is unchanged.
const PROBE = screen_probe();
// HEAPTRACK=folder: both web processes run on the system allocator with heaptrack attached once typing is about to
// start; what they still hold when the run ends is in the folder, one record a process.
const HEAPTRACK = process.env.HEAPTRACK;
// PROGRAM_ENV="NAME=value ...": more variables for the program's processes only (the script engine's options, say).
const PROGRAM_ENV = Object.fromEntries(
  (process.env.PROGRAM_ENV ?? "")
    .split(/\s+/)
    .filter(Boolean)
    .map((pair) => [pair.slice(0, pair.indexOf("=")), pair.slice(pair.indexOf("=") + 1)]),
);
// A slip every so often, typed and taken back with backspace, as a candidate would.
const SLIP_EVERY = 150;
// FLOOR_UNDO=drop: the floor's box also lets go of its undo history every 1,500 edits, as the program's box does at
// a steady pace, so the floor keeps no more than the program does there (a stricter floor).
const FLOOR_UNDO = process.env.FLOOR_UNDO ?? "keep";
if (!["keep", "drop"].includes(FLOOR_UNDO)) throw new Error("FLOOR_UNDO must be keep or drop");
// Writing the box's text anew is the only way WebKit lets go of a text box's undo history.
const DROP_FLOOR_UNDO = `
  const box = document.querySelector(arguments[0]);
  let edits = 0;
  box.addEventListener("input", () => {
    if (++edits < 1500) return;
    edits = 0;
    const { value, selectionStart, selectionEnd, selectionDirection, scrollTop } = box;
    box.value = "";
    box.value = value;
    box.setSelectionRange(selectionStart, selectionEnd, selectionDirection);
    box.scrollTop = scrollTop;
  });`;
const SLIP_LENGTH = 3;

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const load_average = () => execFileSync("uptime").toString().split("load average:")[1].trim();

/** The keys a candidate presses: the paper over and over, with a slip and its backspaces every SLIP_EVERY. */
function* keystrokes(paper) {
  for (let i = 0; ; i++) {
    if (i > 0 && i % SLIP_EVERY === 0) {
      for (let k = 0; k < SLIP_LENGTH; k++) yield "x";
      for (let k = 0; k < SLIP_LENGTH; k++) yield Key.BACK_SPACE;
    }
    yield paper[i % paper.length];
  }
}

/**
 * Every process of the program: PSS and written memory, in total and by process name. Shared library pages move
 * PSS when other programs map the same libraries or exit, so the written total shows growth of the program's own.
 */
function sample_memory(app) {
  const pids = app.program_pids().flatMap((pid) => [pid, ...descendants(pid)]);
  const by_name = {};
  let total = 0;
  let written_total = 0;
  for (const pid of pids) {
    const { pss, written } = memory_mb(pid);
    const entry = (by_name[process_name(pid)] ??= { pss: 0, written: 0 });
    entry.pss += pss;
    entry.written += written;
    total += pss;
    written_total += written;
  }
  return { total, written: written_total, by_name };
}

const growth = (from, to) => `${((to / from - 1) * 100).toFixed(1)} %`;

/**
 * Written memory's growth in MB a minute from the first minute on, by a least-squares line through every sample: one
 * sample caught just before or after a collection moves it far less than it moves the first-to-last difference.
 */
function written_slope(samples) {
  const points = samples.filter((s) => s.minute >= Math.min(1, MINUTES) * 0.99);
  if (points.length < 2) return 0;
  const mean = (values) => values.reduce((a, b) => a + b, 0) / values.length;
  const mx = mean(points.map((p) => p.minute));
  const my = mean(points.map((p) => p.written));
  const sxy = points.reduce((sum, p) => sum + (p.minute - mx) * (p.written - my), 0);
  const sxx = points.reduce((sum, p) => sum + (p.minute - mx) ** 2, 0);
  return sxx > 0 ? sxy / sxx : 0;
}

// WebKit's own variable: "1" turns compositing off (as the tests run), "0" on; unset leaves the program's choice.
const COMPOSITING_VARIABLE = { off: "1", on: "0", shipped: undefined };
if (!(COMPOSITING in COMPOSITING_VARIABLE)) throw new Error("COMPOSITING must be off, on or shipped");
const env = {
  WEBKIT_DISABLE_COMPOSITING_MODE: COMPOSITING_VARIABLE[COMPOSITING],
  ...(GC_LOG ? { JSC_logGC: "1" } : {}),
  ...(HEAPTRACK ? HEAPTRACK_ENV : {}),
};
const TYPING_BOX = "textarea[aria-label='Typing area']";
const floor_binary = fileURLToPath(new URL("../../build/bench/textarea-window", import.meta.url));

/** One window typed into: its name, the app handle, its typing box, and the memory samples taken of it. */
const target = (name, app, area) => ({ name, app, area, samples: [], collections_seen: 0 });

async function sample(entry, minute, pressed) {
  const memory = sample_memory(entry.app);
  entry.samples.push({ minute, ...memory });
  const typed = await entry.app.driver.executeScript(`return document.querySelector("${TYPING_BOX}").value.length`);
  const parts = Object.entries(memory.by_name)
    .map(([name, mb]) => `${name} ${mb.pss.toFixed(1)}/${mb.written.toFixed(1)}`)
    .join(", ");
  console.log(
    `  ${entry.name.padEnd(7)} ${minute.toFixed(1).padStart(5)} min: PSS ${memory.total.toFixed(1)} MB, written ` +
      `${memory.written.toFixed(1)} MB (by process PSS/written: ${parts}); ${pressed} keys, ${typed} characters typed; ` +
      `load ${load_average()}`,
  );
  if (GC_LOG) {
    const list = busiest(collections(entry.app.error_output()));
    console.log(`  ${entry.name.padEnd(7)} page heap: ${collections_line(list, entry.collections_seen)}`);
    entry.collections_seen = list.length;
  }
}

function report(entry, pressed) {
  const { samples } = entry;
  // The first minute warms up (the screen's code and the first autosaves settle), so growth counts from there.
  const start = samples.find((s) => s.minute >= Math.min(1, MINUTES) * 0.99) ?? samples[0];
  const last = samples.at(-1);
  console.log(
    `${entry.name}:\n` +
      `  PSS series (MB): ${samples.map((s) => s.total.toFixed(0)).join(" ")}\n` +
      `  written series (MB): ${samples.map((s) => s.written.toFixed(0)).join(" ")}\n` +
      `  PSS ${start.total.toFixed(1)} -> ${last.total.toFixed(1)} MB (${growth(start.total, last.total)}); ` +
      `written ${start.written.toFixed(1)} -> ${last.written.toFixed(1)} MB (${growth(start.written, last.written)}), ` +
      `from ${start.minute.toFixed(1)} to ${last.minute.toFixed(1)} min, ${pressed} keys`,
  );
  for (const name of Object.keys(last.by_name)) {
    const from = start.by_name[name] ?? { pss: 0, written: 0 };
    const to = last.by_name[name];
    console.log(
      `    ${name}: PSS ${from.pss.toFixed(1)} -> ${to.pss.toFixed(1)} MB, ` +
        `written ${from.written.toFixed(1)} -> ${to.written.toFixed(1)} MB`,
    );
  }
}

const targets = [];
const trackers = [];
const floor_display = KEYS === "x" ? await start_display() : null;
try {
  const app = await launch_program({ ...env, ...PROGRAM_ENV });
  targets.push(target("program", app, null));
  // The countdown must outlast the run.
  const { paper, candidate } = await seed_paper_exam(app.driver, { minutes: Math.max(75, MINUTES + 15) });
  await cut_timers(app.driver, PROBE);
  targets[0].area = await open_exam(app.driver, candidate);
  const displayed = await hide_parts(app.driver, PROBE);

  // The floor: WebKit's own text box in a bare window, typed the same keys at the same time.
  const floor = await launch_app({
    executable: floor_binary,
    env: floor_display ? { ...env, DISPLAY: floor_display.display } : env,
  });
  targets.push(target("floor", floor, null));
  targets[1].area = await floor.driver.wait(until.elementLocated(By.css(TYPING_BOX)), 20000);
  if (FLOOR_UNDO === "drop") await floor.driver.executeScript(DROP_FLOOR_UNDO, TYPING_BOX);
  await sleep(1000);
  for (const entry of targets) {
    if (KEYS === "x") {
      await entry.area.click();
      const pids = entry.app.program_pids();
      entry.typist = x_typist(entry === targets[0] ? process.env.DISPLAY : floor_display.display, pids);
      entry.press = entry.typist.press;
    } else {
      entry.press = (key) => entry.area.sendKeys(key);
    }
  }
  if (HEAPTRACK) {
    for (const entry of targets) {
      const web = entry.app
        .program_pids()
        .flatMap((pid) => [pid, ...descendants(pid)])
        .filter((pid) => process_name(pid) === "WebKitWebProces");
      for (const pid of web) trackers.push(attach_heaptrack(HEAPTRACK, entry.name, pid));
    }
    await Promise.all(trackers.map((tracker) => tracker.attached));
  }

  console.log(
    `Memory over an exam: ${MINUTES} min at ${KEYS_PER_SECOND} keys/s, ${paper.length}-character English paper, ` +
      `compositing ${COMPOSITING}, keys by ${KEYS === "x" ? "the X server" : "WebDriver"}, sample every ${SAMPLE_SECONDS} s; load average ${load_average()}\n` +
      (process.env.PROGRAM_ENV ? `program's own variables: ${process.env.PROGRAM_ENV}\n` : "") +
      (PROBE
        ? `program's screen: ${PROBE.name}${displayed === null ? "" : `, ${displayed} elements displayed`}\n`
        : "") +
      (HEAPTRACK ? `system allocator, heaptrack records: ${trackers.map((t) => t.output).join(", ")}\n` : "") +
      "floor = a bare WebKitGTK window with only a text box, typed the same keys in the same run" +
      (FLOOR_UNDO === "drop" ? ", letting go of its undo history every 1,500 edits." : "."),
  );
  const keys = keystrokes(paper);
  const started = Date.now();
  const end = started + MINUTES * 60000;
  let pressed = 0;
  let next_sample = started;
  for (;;) {
    const now = Date.now();
    if (now >= next_sample || now >= end) {
      const minute = (now - started) / 60000;
      for (const entry of targets) await sample(entry, minute, pressed);
      next_sample += SAMPLE_SECONDS * 1000;
      if (now >= end) break;
    }
    const due = started + (pressed * 1000) / KEYS_PER_SECOND;
    if (due > Date.now()) await sleep(due - Date.now());
    const key = keys.next().value;
    await Promise.all(targets.map((entry) => entry.press(key)));
    pressed++;
  }
  for (const entry of targets) report(entry, pressed);
  const [program_slope, floor_slope] = targets.map((entry) => written_slope(entry.samples));
  const span = targets[0].samples.at(-1).minute - Math.min(1, MINUTES);
  console.log(
    `written growth by a line through the samples: program ${program_slope.toFixed(2)} MB/min ` +
      `(${(program_slope * span).toFixed(1)} MB over ${span.toFixed(0)} min), floor ${floor_slope.toFixed(2)} MB/min ` +
      `(${(floor_slope * span).toFixed(1)} MB); program / floor ${(program_slope / floor_slope).toFixed(2)}x`,
  );
  console.log(`${(pressed / (MINUTES * 60)).toFixed(2)} keys/s; load average ${load_average()}`);
} finally {
  for (const entry of targets) {
    entry.typist?.stop();
    await entry.app.close();
  }
  floor_display?.stop();
  await Promise.all(trackers.map((tracker) => tracker.done));
}
