// A busy centre's admin screens in the real program: from the route change to the first frame that shows the screen
// with its data (checked in each frame's callbacks, just before that frame is painted), on
// the busy centre's database (bench/busy-centre/seed.mjs) against the same screen on an empty database, and against
// its statements: the very bridge calls the screen made, recorded on a first visit and sent again all at once.
// Busy and empty programs alternate round by round, so a change in the machine's load moves both. Each round also
// times the repaint floor in a bare WebKitGTK window (bench/busy-centre/repaint_window.cpp): one line of text
// changed, and each screen's finished markup (with the page's style rules) written into it at once, to the frame
// that shows it: what drawing costs with none of the program's work.
import { execFileSync } from "node:child_process";
import { existsSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { launch_app } from "../../e2e/harness.mjs";
import { summarise } from "../driver.mjs";
import { back_to_menu, open_centre } from "./centre_app.mjs";

const ROUNDS = Number(process.env.ROUNDS ?? 2);
const OPENS = Number(process.env.OPENS ?? 6);
// Another build of the program to measure instead (for example one from before a change), and a second build to
// measure beside it, round by round in the same run.
const PROGRAM = process.env.PROGRAM;
const OTHER = process.env.OTHER_PROGRAM;
// Only the screens whose names are listed (comma-separated), for a quicker run.
const ONLY = process.env.SCREENS?.split(",").map((name) => name.trim());
const REPAINT_WINDOW = fileURLToPath(new URL("../../build/bench/repaint-window", import.meta.url));
const load_average = () => execFileSync("uptime").toString().split("load average:")[1].trim();

// Each screen with what shows it drawn with its data (busy) or its empty state.
const ALL_SCREENS = [
  {
    name: "dashboard",
    path: "/admin",
    // The set-up marks and the live view of the candidates taking the test.
    drawn: `[...document.querySelectorAll("p")].some((p) => /^(Setup is complete|Complete the three)/.test(p.textContent))
      && (document.querySelector("[data-testid='now-card'] tbody tr") !== null
        || document.body.innerText.includes("No candidate is taking the test right now."))`,
  },
  {
    name: "candidate details",
    path: "/candidate-details",
    drawn: `document.querySelector("tbody tr[data-candidate-id]") !== null || document.body.innerText.includes("No candidates added yet.")`,
  },
  {
    name: "reports",
    path: "/reports",
    drawn: `(() => { const cell = document.querySelector("tbody tr td");
      return cell !== null && (/^\\d+$/.test(cell.textContent) || cell.textContent.includes("No exams have been completed yet.")); })()`,
  },
  {
    name: "test details",
    path: "/test-details",
    drawn: `[...document.querySelectorAll("tbody tr")].some((row) => /Typing Test|No tests created yet/.test(row.textContent))`,
  },
  {
    name: "question paper",
    path: "/question-paper",
    drawn: `document.body.innerText.includes("Set A") || document.body.innerText.includes("No paper loaded yet")`,
  },
];

const SCREENS = ALL_SCREENS.filter(({ name }) => !ONLY || ONLY.includes(name));

// Installed in the page: bridge calls recorded while a screen opens, sent again together as the floor, and the
// timed open itself: route change to the first frame painted with the screen's data, and as a second figure the
// older measure, which noticed the data with a 1 ms timer and timed the frame after that one (so it could take in a
// frame of follow-up work that nobody sees).
const PAGE_HELPERS = `
  const host = window.__KESTO_HOST__;
  const invoke = host.invoke.bind(host);
  window.__recorded = null;
  host.invoke = (command, args, options) => {
    // Reads only: sending a write again (a transaction's BEGIN above all) would change what it measures.
    if (command === "plugin:sql|select") window.__recorded?.push([command, args, options]);
    return invoke(command, args, options);
  };
  const channel = new MessageChannel();
  let rendered = null;
  channel.port1.onmessage = () => rendered(performance.now());
  window.__painted = () => new Promise((resolve) => requestAnimationFrame(() => { rendered = resolve; channel.port2.postMessage(null); }));
  window.__until = (test) => new Promise((resolve) => { const check = () => (test() ? resolve() : setTimeout(check, 1)); check(); });
  // A frame's callbacks run just before it is painted, and a message posted from one is handled after the paint: the
  // first callback that finds the data belongs to the first frame that shows it.
  window.__first_frame = (test) => new Promise((resolve) => {
    const check = () => {
      if (!test()) return requestAnimationFrame(check);
      // The markup of the frame that showed it, for the floor to draw.
      window.__drawn_html = document.getElementById("root").innerHTML;
      const after = new MessageChannel();
      after.port1.onmessage = () => resolve(performance.now());
      after.port2.postMessage(null);
    };
    requestAnimationFrame(check);
  });
  window.__open = async (path, drawn) => {
    const start = performance.now();
    history.pushState(null, "", path);
    dispatchEvent(new PopStateEvent("popstate"));
    const first = window.__first_frame(drawn);
    await window.__until(drawn);
    const noticed = await window.__painted();
    return { frame: (await first) - start, noticed: noticed - start };
  };
  window.__replay = async (calls) => {
    const start = performance.now();
    await Promise.all(calls.map(([command, args, options]) => invoke(command, args, options)));
    return performance.now() - start;
  };`;

// Installed in the bare window: the same frame timing, and a screen's markup written into an empty box.
const FLOOR_HELPERS = `
  const channel = new MessageChannel();
  let rendered = null;
  channel.port1.onmessage = () => rendered(performance.now());
  window.__painted = () => new Promise((resolve) => requestAnimationFrame(() => { rendered = resolve; channel.port2.postMessage(null); }));
  window.__line = async (text) => {
    await window.__painted();
    const start = performance.now();
    document.getElementById("line").textContent = text;
    return (await window.__painted()) - start;
  };
  window.__draw = async (html) => {
    const box = document.getElementById("root");
    box.replaceChildren();
    await window.__painted();
    const start = performance.now();
    box.innerHTML = html;
    return (await window.__painted()) - start;
  };`;

// What a screen showed in the frame its last open was timed to: its markup.
const CAPTURE = "return { html: window.__drawn_html };";
// Every style rule of the page.
const PAGE_STYLE = `return [...document.styleSheets].flatMap((sheet) => {
  try { return [...sheet.cssRules].map((rule) => rule.cssText); } catch { return []; } });`;
const FONT_FOLDER = fileURLToPath(new URL("../../dist/assets/", import.meta.url));

/** The page's style rules with each font face's woff2 file written into its rule (the bare window serves no files), so
 * the markup is drawn there in the program's fonts; a face whose file this build lacks is left out. */
function with_fonts_inline(rules) {
  return rules
    .flatMap((rule) => {
      if (!rule.startsWith("@font-face")) return [rule];
      const file = /url\("?[^")]*\/([^/")]+\.woff2)"?\)/.exec(rule)?.[1];
      if (!file || !existsSync(join(FONT_FOLDER, file))) return [];
      const data = readFileSync(join(FONT_FOLDER, file)).toString("base64");
      return [rule.replace(/src:[^;]*;/, `src: url("data:font/woff2;base64,${data}") format("woff2");`)];
    })
    .join("\n");
}

// Runs a timed script from a timer, outside the driver's call, and returns what it stored.
async function timed(driver, what, body, ...args) {
  await driver.executeScript(
    `const args = arguments; window.__result = null;
     setTimeout(async () => { window.__result = await (async (...args) => { ${body} })(...args); }, 0);`,
    ...args,
  );
  await driver.wait(async () => (await driver.executeScript("return window.__result")) !== null, 60000, what);
  return driver.executeScript("return window.__result");
}

/** One program on a busy or an empty database: every screen opened OPENS times, with its statements as floor. */
async function measure(busy, program) {
  const app = await open_centre({ program, busy });
  try {
    const { driver } = app;
    await driver.executeScript(PAGE_HELPERS);
    const figures = {};
    for (const screen of SCREENS) {
      // A first visit warms the code paths and the database cache, and records the screen's bridge calls.
      await back_to_menu(driver);
      await driver.executeScript("window.__recorded = []");
      await timed(driver, `${screen.name} drawn`, `return window.__open(args[0], () => ${screen.drawn});`, screen.path);
      // Calls still running when the screen is drawn belong to it too.
      await driver.sleep(300);
      const calls = await driver.executeScript(
        "const calls = window.__recorded; window.__recorded = null; return calls",
      );
      const opens = [];
      const noticed = [];
      const statements = [];
      for (let i = 0; i < OPENS; i++) {
        await back_to_menu(driver);
        statements.push(await timed(driver, `${screen.name} statements`, "return window.__replay(args[0]);", calls));
        const open = await timed(
          driver,
          `${screen.name} drawn`,
          `return window.__open(args[0], () => ${screen.drawn});`,
          screen.path,
        );
        opens.push(open.frame);
        noticed.push(open.noticed);
      }
      figures[screen.name] = {
        opens,
        noticed,
        statements,
        calls: calls.length,
        drawn: await driver.executeScript(CAPTURE),
      };
    }
    page_style ??= with_fonts_inline(await driver.executeScript(PAGE_STYLE));
    return figures;
  } finally {
    await app.close();
  }
}

/** The bare window: one line repainted OPENS times, and each captured screen drawn OPENS times. */
async function floor(captured) {
  const app = await launch_app({ executable: REPAINT_WINDOW });
  try {
    const { driver } = app;
    await driver.manage().setTimeouts({ script: 120000 });
    await driver.executeScript(FLOOR_HELPERS);
    await driver.executeScript(
      "const style = document.createElement('style'); style.textContent = arguments[0]; document.head.append(style);",
      page_style ?? "",
    );
    const figures = { line: [] };
    for (let i = 0; i < OPENS; i++)
      figures.line.push(await timed(driver, "a line repainted", "return window.__line(args[0]);", `line ${i}`));
    for (const [name, kinds] of Object.entries(captured)) {
      for (const [kind, { html }] of Object.entries(kinds)) {
        const drawn = (figures[`${name} ${kind}`] = []);
        // Drawn once untimed: the fonts its text needs load then, as the program's were loaded before it was timed.
        await timed(
          driver,
          `${name} drawn bare`,
          "const time = await window.__draw(args[0]); await document.fonts.ready; return time;",
          html,
        );
        for (let i = 0; i < OPENS; i++)
          drawn.push(await timed(driver, `${name} drawn bare`, "return window.__draw(args[0]);", html));
      }
    }
    return figures;
  } finally {
    await app.close();
  }
}

const PROGRAMS = OTHER ? [PROGRAM, OTHER] : [PROGRAM];
// The markup of each screen as the last program measured drew it, busy and empty, and the floor's times.
const captured = {};
// The page's style rules with its fonts, read once from the program.
let page_style = null;
const floor_samples = {};
const label = (program) => program ?? "this build";
const samples = new Map(PROGRAMS.map((program) => [program, { busy: {}, empty: {} }]));
for (let round = 0; round < ROUNDS; round++) {
  for (const kind of ["busy", "empty"]) {
    // The programs take turns, the first one first in even rounds, so a change of load moves both.
    for (const program of round % 2 === 0 ? PROGRAMS : [...PROGRAMS].reverse()) {
      const figures = await measure(kind === "busy", program);
      for (const [name, { opens, noticed, statements, calls, drawn }] of Object.entries(figures)) {
        if (program === PROGRAMS.at(-1)) (captured[name] ??= {})[kind] = drawn;
        const entry = (samples.get(program)[kind][name] ??= { opens: [], noticed: [], statements: [], calls });
        entry.opens.push(...opens);
        entry.noticed.push(...noticed);
        entry.statements.push(...statements);
      }
      console.log(`  round ${round + 1} ${kind} ${label(program)} done; load ${load_average()}`);
    }
  }
  for (const [name, times] of Object.entries(await floor(captured))) (floor_samples[name] ??= []).push(...times);
  console.log(`  round ${round + 1} floor done; load ${load_average()}`);
}

console.log(
  "Busy centre (12 tests, 2,000 candidates in 5 tests each, 10,000 evaluated results with 2,500-character texts), " +
    `${ROUNDS} rounds of ${OPENS} opens; medians. Goal: each at most 2x the empty database and 2x its statements.`,
);
for (const program of PROGRAMS) {
  if (PROGRAM || OTHER) console.log(`program: ${label(program)}`);
  for (const { name } of SCREENS) {
    const busy = samples.get(program).busy[name];
    const empty = samples.get(program).empty[name];
    const open = summarise(busy.opens).median;
    const empty_open = summarise(empty.opens).median;
    const statements = summarise(busy.statements).median;
    const verdict = open <= 2 * empty_open && open <= 2 * statements ? "meets" : "MISSES";
    console.log(
      `  ${name.padEnd(18)} busy ${open.toFixed(0).padStart(4)} ms | empty ${empty_open.toFixed(0).padStart(4)} ms ` +
        `(${(open / empty_open).toFixed(2)}x) | its ${busy.calls} statements ${statements.toFixed(0).padStart(4)} ms ` +
        `(${(open / statements).toFixed(2)}x) | ${verdict}`,
    );
    const busy_noticed = summarise(busy.noticed).median;
    const empty_noticed = summarise(empty.noticed).median;
    console.log(
      `  ${"".padEnd(18)} older measure (data noticed by a 1 ms timer, then the next frame): busy ` +
        `${busy_noticed.toFixed(0).padStart(4)} ms | empty ${empty_noticed.toFixed(0).padStart(4)} ms ` +
        `(${(busy_noticed / empty_noticed).toFixed(2)}x)`,
    );
  }
}
const line = summarise(floor_samples.line).median;
console.log(
  `repaint floor, bare WebKitGTK window: one line changed ${line.toFixed(0)} ms to its frame; each screen's markup written at once:`,
);
for (const { name } of SCREENS) {
  const busy = summarise(floor_samples[`${name} busy`]).median;
  const empty = summarise(floor_samples[`${name} empty`]).median;
  const program = samples.get(PROGRAMS.at(-1)).busy[name];
  const open = summarise(program.opens).median;
  console.log(
    `  ${name.padEnd(18)} busy ${busy.toFixed(0).padStart(4)} ms | empty ${empty.toFixed(0).padStart(4)} ms | ` +
      `${label(PROGRAMS.at(-1))}'s busy open against its statements plus the busy markup drawn bare: ` +
      `${(open / (summarise(program.statements).median + busy)).toFixed(2)}x`,
  );
}
// The floor the goal's second half means: what a program doing nothing but the screen's work would take, its very
// statements sent at once and the markup of its first frame with the data drawn in a bare window.
console.log(
  "floor of its statements: the busy screen's statements sent at once + the markup of its first frame with the " +
    "data drawn in a bare window (the page's style rules and fonts); goal: the busy open at most 2x",
);
for (const program of PROGRAMS) {
  for (const { name } of SCREENS) {
    const busy = samples.get(program).busy[name];
    const statements = summarise(busy.statements).median;
    const drawn = summarise(floor_samples[`${name} busy`]).median;
    const open = summarise(busy.opens).median;
    const ratio = open / (statements + drawn);
    console.log(
      `  ${PROGRAMS.length > 1 ? `${label(program)}: ` : ""}${name.padEnd(18)} statements ` +
        `${statements.toFixed(0).padStart(4)} ms + markup drawn bare ${drawn.toFixed(0).padStart(4)} ms = ` +
        `${(statements + drawn).toFixed(0).padStart(4)} ms | busy open ${open.toFixed(0).padStart(4)} ms ` +
        `(${ratio.toFixed(2)}x) | ${ratio <= 2 ? "meets" : "MISSES"}`,
    );
  }
}
console.log(`load ${load_average()}`);
