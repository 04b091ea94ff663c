// Long tasks right after a screen opens, in the real program: the page's thread is watched by a timer that asks to
// run every few milliseconds; any wait of more than 50 ms between two runs is a task that held the thread. Each admin
// screen is opened on an empty database and on the busy centre's (bench/busy-centre/seed.mjs), watched from the route
// change until a second after it shows its data, in two ways: a history move (Back, Forward, and the end-to-end tests'
// `go_in_page`: React draws a route change made in a popstate event in one go, so the browser can restore the scroll)
// and a click on the dashboard's tile (a transition React draws in slices). The baseline is the same watch on the
// main menu left alone for as long, in the same program.
import { execFileSync } from "node:child_process";
import { join } from "node:path";
import { launch_app, wait_for_text } from "../../e2e/harness.mjs";
import { go_in_page, sign_in_admin } from "../../e2e/page_actions.mjs";
import { summarise } from "../driver.mjs";
import { seed_busy_centre } from "../busy-centre/seed.mjs";

const OPENS = Number(process.env.OPENS ?? 5);
// Another build to measure in place of this one, and a second build measured beside it in the same run, in turns.
const PROGRAM = process.env.PROGRAM;
const OTHER = process.env.OTHER_PROGRAM;
// Only the screens whose names are listed (comma-separated), for a quicker run.
const ONLY = process.env.SCREENS?.split(",").map((name) => name.trim());
const WATCH_AFTER_MS = Number(process.env.WATCH_AFTER_MS ?? 1000);
const LONG_TASK_MS = 50;
const load_average = () => execFileSync("uptime").toString().split("load average:")[1].trim();

// Each screen with what shows it drawn with its data or its empty state, and the dashboard tile that opens it.
const ALL_SCREENS = [
  {
    name: "candidate details",
    path: "/candidate-details",
    drawn: `document.querySelector("tbody tr[data-candidate-id]") !== null || document.body.innerText.includes("No candidates added yet.")`,
    tile: "Candidate Details",
  },
  {
    name: "test details",
    path: "/test-details",
    drawn: `[...document.querySelectorAll("tbody tr")].some((row) => /Typing Test|No tests created yet/.test(row.textContent))`,
    tile: "Typing Test Details",
  },
  {
    name: "question paper",
    path: "/question-paper",
    drawn: `document.querySelector("h1")?.textContent === "Question Paper"`,
    tile: "Question Paper",
  },
  {
    name: "reports",
    path: "/reports",
    drawn: `document.body.innerText.includes("Exam results by test and batch") && document.querySelector("tbody tr td") !== null`,
    tile: "Reports",
  },
  { name: "bulk candidates", path: "/bulk-candidates", drawn: `document.getElementById("bulk-file") !== null` },
  { name: "settings", path: "/settings", drawn: `document.body.innerText.includes("Software update")` },
];

const SCREENS = ALL_SCREENS.filter(({ name }) => !ONLY || ONLY.includes(name));

// The watch: every gap between two timer runs and the moment the screen showed its data. `open` is "history" (a
// popstate, as Back does), "tile" (a click on the dashboard tile named `tile`) or "none" (the idle baseline).
const WATCH = `
  window.__watch = (open, path, tile, drawn, after_ms) => new Promise((resolve) => {
    const start = performance.now();
    const gaps = [];
    let last = start, drawn_at = null;
    const tick = () => {
      const now = performance.now();
      if (now - last > ${LONG_TASK_MS}) gaps.push({ at: last - start, ms: now - last });
      last = now;
      if (drawn_at === null && (open === "none" || (location.pathname === path && drawn()))) drawn_at = now - start;
      if (drawn_at !== null && now - start > drawn_at + after_ms) resolve({ drawn_at, gaps });
      else setTimeout(tick, 0);
    };
    setTimeout(tick, 0);
    if (open === "history") {
      history.pushState(null, "", path);
      dispatchEvent(new PopStateEvent("popstate"));
    } else if (open === "tile") {
      [...document.querySelectorAll("button, a, [role=button]")].find((e) => e.textContent.includes(tile)).click();
    }
  });`;

async function watch(driver, open, screen) {
  await driver.executeScript(
    `window.__result = null;
     window.__watch(arguments[0], arguments[1], arguments[2], () => ${screen?.drawn ?? "true"}, arguments[3])
       .then((r) => { window.__result = r; });`,
    open,
    screen?.path ?? null,
    screen?.tile ?? null,
    WATCH_AFTER_MS,
  );
  await driver.wait(async () => (await driver.executeScript("return window.__result")) !== null, 60000, open);
  return driver.executeScript("return window.__result");
}

async function settle_on(driver, path, text) {
  await go_in_page(driver, path);
  await wait_for_text(driver, text);
  await driver.executeScript(WATCH);
}

async function measure(busy, program) {
  const app = await launch_app(program ? { executable: program } : {});
  try {
    const { driver } = app;
    await wait_for_text(driver, "Typing test and practice", 20000);
    if (busy) seed_busy_centre(join(app.data_folder, "typingtest.db"));
    await sign_in_admin(driver);
    const figures = { idle: [] };
    for (const screen of SCREENS) {
      for (const open of screen.tile ? ["history", "tile"] : ["history"]) {
        const key = `${screen.name}, ${open === "tile" ? "tile click" : "history move"}`;
        figures[key] = [];
        // The first open loads the screen's code and warms the database: left out.
        for (let i = 0; i <= OPENS; i++) {
          await settle_on(
            driver,
            open === "tile" ? "/admin" : "/",
            open === "tile" ? "Change password" : "Typing test",
          );
          if (open === "history") figures.idle.push(await watch(driver, "none", null));
          const reading = await watch(driver, open, screen);
          if (i > 0) figures[key].push(reading);
        }
      }
    }
    return figures;
  } finally {
    await app.close();
  }
}

const longest = (reading) => Math.max(0, ...reading.gaps.map((gap) => gap.ms));
const PROGRAMS = OTHER ? [PROGRAM, OTHER] : [PROGRAM];
for (const busy of [false, true]) {
  // With two builds, the second goes first on the busy database, so a change of load moves both.
  for (const program of busy ? [...PROGRAMS].reverse() : PROGRAMS) {
    const figures = await measure(busy, program);
    const idle = summarise(figures.idle.map(longest)).median;
    console.log(
      `${busy ? "busy centre" : "empty database"}${PROGRAM || OTHER ? `, ${program ?? "this build"}` : ""}: ` +
        `gaps over ${LONG_TASK_MS} ms from the route change to ${WATCH_AFTER_MS} ms after the screen shows its ` +
        `data; ${OPENS} opens each; load ${load_average()}`,
    );
    console.log(`  idle main menu: longest gap median ${idle.toFixed(0)} ms`);
    for (const [name, readings] of Object.entries(figures)) {
      if (name === "idle") continue;
      const worst = summarise(readings.map(longest));
      const counts = readings.map((r) => r.gaps.length);
      const first = readings.map((r) => r.gaps.find((g) => g.at < 5)?.ms ?? 0);
      const total = summarise(readings.map((r) => r.gaps.reduce((sum, gap) => sum + gap.ms, 0)));
      console.log(
        `  ${name.padEnd(32)} drawn at ${summarise(readings.map((r) => r.drawn_at))
          .median.toFixed(0)
          .padStart(5)} ms; ` +
          `long tasks per open ${Math.min(...counts)}–${Math.max(...counts)}, ${total.median.toFixed(0)} ms in all; ` +
          `longest median ${worst.median.toFixed(0)} ms` +
          (idle > 0 ? ` (${(worst.median / idle).toFixed(1)}x idle)` : "") +
          `; the one starting with the route change: median ${summarise(first).median.toFixed(0)} ms`,
      );
    }
  }
}
