// Which per-key or per-second operation of the exam screen keeps native memory in the web process, counted in bytes
// the allocator holds in use (not pages written, which keep freed memory the allocator has not given back): the web
// process runs on the system allocator (`Malloc=1`, WebKit's own switch) and gdb asks it for its allocator's figures
// between rounds. Each operation runs OPS times a round, then the page makes enough garbage for the script engine to
// collect what the round threw away; an operation that keeps nothing stays level from round to round, one that keeps
// something climbs by the same bytes every round. Run with `e2e/with_xvfb.sh node`; ONLY= picks operations by name
// beginnings (comma-separated), PROBE= a part of the screen changed as for the bench (screen_probes.mjs). With
// HEAPTRACK=folder, heaptrack is attached to the web process instead and each chosen operation runs one round: the
// record's stacks whose call counts are OPS (or a multiple) are the operations'.
import { execFileSync } from "node:child_process";
import { descendants, process_name } from "../process_memory.mjs";
import { exam_on_paper, fill_box, launch_program } from "./exam_on_paper.mjs";
import { attach_heaptrack, HEAPTRACK_ENV } from "./heap_attach.mjs";
import { PASSAGE_SCOPE } from "./passage_scope.mjs";
import { hide_parts, screen_probe } from "./screen_probes.mjs";

const OPS = Number(process.env.OPS ?? 5000);
const PER_FRAME = Number(process.env.PER_FRAME ?? 25);
const ROUNDS = Number(process.env.ROUNDS ?? 4);
// A pause between batches, for a typist's pace (200 for 5 keys a second) instead of a batch every frame.
const PACE_MS = Number(process.env.PACE_MS ?? 0);
const ONLY = process.env.ONLY?.split(",") ?? null;
const HEAPTRACK = process.env.HEAPTRACK;
const load_average = () => execFileSync("uptime").toString().split("load average:")[1].trim();

// Each body runs with `i` (the op's number), `text` (the passage's text element), `words` (its word elements),
// `view` (its scrolling window), `bar` (the caret bar) and `ring` (the timer's arc and text) in scope.
export const OPERATIONS = {
  "nothing (the loop and the garbage alone)": ``,
  "caret bar moved: four px writes": `bar.style.left = (i % 997) / 7 + "px"; bar.style.top = (i % 13) * 3.5 + "px";
     bar.style.width = 14 + (i % 3) + "px"; bar.style.height = "31.5px";`,
  "caret bar moved: one transform write": `bar.style.transform = "translate(" + (i % 997) / 7 + "px," + (i % 13) * 3.5 + "px)";`,
  "caret bar moved: one custom property write": `bar.style.setProperty("--caret-x", (i % 997) / 7 + "px");`,
  "caret bar blink flipped": `bar.toggleAttribute("data-dim");`,
  "caret letter moved": `const a = words[i % 900].firstElementChild; a.toggleAttribute("data-caret");`,
  "letter recoloured with a background": `const span = words[i % 900].firstElementChild;
     span.className = span.className.includes("text-red-600") ? "text-green-600" : "text-red-600 bg-red-50";`,
  "letter underlined": `words[i % 900].firstElementChild.classList.toggle("underline");`,
  "letter given a background": `words[i % 900].firstElementChild.classList.toggle("bg-red-50");`,
  "shown letter recoloured": `shown[i % shown.length].firstElementChild.classList.toggle("text-red-600");`,
  "shown letter typed": `const span = shown[i % shown.length].firstElementChild;
     span.className = span.className === "text-green-600" ? "text-slate-700 bg-blue-50 underline" : "text-green-600";`,
  "shown caret letter moved": `shown[i % shown.length].firstElementChild.toggleAttribute("data-caret");`,
  "shown letter underlined": `shown[i % shown.length].firstElementChild.classList.toggle("underline");`,
  "shown letter given a background": `shown[i % shown.length].firstElementChild.classList.toggle("bg-red-50");`,
  "letter recoloured by classList": `words[i % 900].firstElementChild.classList.toggle("text-red-600");`,
  "letter recoloured by inline colour": `const span = words[i % 900].firstElementChild;
     span.style.color = span.style.color ? "" : "rgb(220, 38, 38)";`,
  "letter given a data attribute": `words[i % 900].firstElementChild.toggleAttribute("data-probe");`,
  "letter class written unchanged": `const span = words[i % 900].firstElementChild; span.className = span.className;`,
  "detached span recoloured": `const span = loose[i % 900];
     span.className = span.className.includes("text-red-600") ? "text-green-600" : "text-red-600 bg-red-50";`,
  "word found by a new selector": `text.querySelector('[data-word-index="' + (i % 1100) + '"]');`,
  // The passage's window moved down 16 px a frame (6,400 px in 400), so every line of the paper is painted: what
  // painting each letter once keeps.
  "passage scrolled through": `view.scrollTo({ top: (i % 400) * 16, behavior: "instant" });`,
  "caret box read": `words[i % 900].getBoundingClientRect(); view.getBoundingClientRect();`,
  "scroll position read": `view.scrollTop + view.scrollHeight + view.clientHeight + (i % 7);`,
  "window scrolled": `view.scrollTop = (i % 2) * 40 + (i % 7);`,
  "clock second drawn": `ring.arc.setAttribute("stroke-dashoffset", String(263.89378 * (1 - (i % 7200) / 7200)));
     ring.text.textContent = String(Math.floor(i / 60) % 100).padStart(2, "0") + ":" + String(i % 60).padStart(2, "0");`,
  "clock text alone": `ring.text.textContent = String(Math.floor(i / 60) % 100).padStart(2, "0") + ":" + String(i % 60).padStart(2, "0");`,
  // The whole key path: the editor's insertion, the page's render and the passage's paint (PER_FRAME=1 for a key a
  // frame); the keys go on with the paper where the box's text ends, so every key is typed right.
  "key typed through the editor": `document.execCommand("insertText", false, window.__probe_paper[box.value.length]);`,
  "bridge call": `await window.__KESTO_HOST__.invoke("plugin:sql|select", { db: "sqlite:typingtest.db", query: "SELECT $1 AS x", values: [i] });`,
};

function web_process(app) {
  const pids = app.program_pids().flatMap((pid) => [pid, ...descendants(pid)]);
  const web = pids.filter((pid) => process_name(pid) === "WebKitWebProces");
  if (web.length !== 1) throw new Error(`expected one web process, found ${web.length}`);
  return web[0];
}

/** Bytes the web process's allocator holds in use, all arenas and mapped blocks together. */
async function in_use_bytes(app, pid) {
  const before = app.error_output().length;
  execFileSync("gdb", ["-p", String(pid), "-batch", "-nx", "-ex", "call (void)malloc_stats()"], {
    stdio: ["ignore", "ignore", "ignore"],
  });
  // The figures reach the driver's pipe after gdb has left; wait for them.
  const pattern = /Total \(incl\. mmap\):\s*system bytes\s*=\s*\d+\s*in use bytes\s*=\s*(\d+)\n/;
  for (const started = Date.now(); Date.now() - started < 10000;) {
    const total = app.error_output().slice(before).match(pattern);
    if (total) return Number(total[1]);
    await new Promise((resolve) => setImmediate(resolve));
  }
  throw new Error(`no allocator figures in: ${app.error_output().slice(before).slice(-400)}`);
}

const app = await launch_program(HEAPTRACK ? HEAPTRACK_ENV : { Malloc: "1" });
let tracker = null;
try {
  const { driver } = app;
  const { paper } = await exam_on_paper(driver);
  await fill_box(driver, paper.slice(0, 2000), "window.__probe_paper = arguments[1];", paper);
  // PROBE= switches a part of the screen off or changes its style, as for the bench (screen_probes.mjs).
  const probe = screen_probe();
  if (probe) console.log(`probe ${probe.name}: ${await hide_parts(driver, probe)} elements displayed`);
  await driver.manage().setTimeouts({ script: 600000 });
  const pid = web_process(app);
  const run = (body) =>
    driver.executeAsyncScript(
      `const [ops, per_frame, pace_ms, done] = arguments;
       ${PASSAGE_SCOPE}
       const box = document.querySelector("textarea[aria-label='Typing area']");
       const window_box = view.getBoundingClientRect();
       // The words in the passage's window, which a change repaints (the others are scrolled out of it).
       const shown = words.filter((word) => {
         const box = word.getBoundingClientRect();
         return box.top >= window_box.top && box.bottom <= window_box.bottom;
       });
       const ring = { arc: document.createElementNS("http://www.w3.org/2000/svg", "circle"), text: document.createElement("span") };
       document.body.append(ring.text);
       const loose = Array.from({ length: 900 }, () => document.createElement("span"));
       let i = 0;
       const batch = async () => {
         for (let k = 0; k < per_frame && i < ops; k++, i++) { ${body} }
         if (i < ops && pace_ms) setTimeout(() => requestAnimationFrame(batch), pace_ms);
         else if (i < ops) requestAnimationFrame(batch);
         else {
           ring.text.remove();
           // The box's undo history, which keeps every typed key until the screen drops it at a pause, written off
           // as the screen does, so typed keys count only what the rest of the page keeps.
           const typed = box.value;
           box.value = "";
           box.value = typed;
           // Garbage enough for the engine to collect what the round threw away.
           let keep = 0;
           for (let n = 0; n < 40; n++) keep += new Array(200000).fill(n).length;
           setTimeout(() => done(keep), 200);
         }
       };
       requestAnimationFrame(batch);`,
      OPS,
      PER_FRAME,
      PACE_MS,
    );
  console.log(
    `Web process allocator bytes in use after each round of ${OPS} operations (${PER_FRAME} a frame); load ${load_average()}`,
  );
  const chosen = Object.entries(OPERATIONS).filter(([name]) => !ONLY || ONLY.some((start) => name.startsWith(start)));
  if (HEAPTRACK) {
    tracker = attach_heaptrack(HEAPTRACK, "ops", pid);
    await tracker.attached;
    for (const [name, body] of chosen) {
      await run(body);
      console.log(`  ${name}: ${OPS} operations`);
    }
  }
  for (const [name, body] of HEAPTRACK ? [] : chosen) {
    await run(body);
    const series = [await in_use_bytes(app, pid)];
    for (let round = 1; round <= ROUNDS; round++) {
      await run(body);
      series.push(await in_use_bytes(app, pid));
    }
    const steps = series.slice(1).map((value, k) => (value - series[k]) / OPS);
    const sorted = [...steps].sort((a, b) => a - b);
    const median = sorted[Math.floor(sorted.length / 2)];
    console.log(
      `  ${name.padEnd(44)} median ${median.toFixed(0).padStart(6)} B an operation; rounds ${steps.map((s) => s.toFixed(0)).join(" / ")}`,
    );
  }
  console.log(`load ${load_average()}`);
} finally {
  await app.close();
  if (tracker) {
    await tracker.done;
    console.log(`heaptrack record: ${tracker.output}.zst`);
  }
}
