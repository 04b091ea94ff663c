// The typing screens at rest once the answer is long enough for the typing box to scroll: the window paints only
// the clock's once-a-second frame (a scrollbar that fades in and out paints every frame for seconds after each key),
// counted as the X server receives them; and WebKit's network process sleeps, as it does for a bare window (each of
// the page's updates used to cross it).
import assert from "node:assert/strict";
import { execFileSync, spawn } from "node:child_process";
import { readdirSync, readFileSync } from "node:fs";
import { resolve } from "node:path";
import { after, before, describe, it } from "node:test";
import { Key } from "selenium-webdriver";
import { child_pids, launch_app } from "./harness.mjs";
import { find } from "./page_actions.mjs";
import { start_timed_practice } from "./candidate_session.mjs";
import { start_seeded_exam, TYPING_AREA, wait_for_main_menu } from "./exam_actions.mjs";
import { press_x_keys } from "./x_keys.mjs";

const X_PROBE = resolve(import.meta.dirname, "../build/x-probe");
const REST_SECONDS = 3;
// Short lines: a few words fill the box past its height, before practice reaches its passage's end and finishes.
const LINES = 24;
const LONG_ANSWER = "the\n".repeat(LINES);
const PAPER = "the quick brown fox jumps over the lazy dog ".repeat(40);

const program_window = () =>
  execFileSync("xdotool", ["search", "--name", "^Kesto Typing Tool$"]).toString().trim().split("\n")[0];

function family(pid) {
  return child_pids(pid).flatMap((child) => [child, ...family(child)]);
}

/** Times each thread of `pid` was woken or taken off the processor so far, by thread. */
function switches(pid) {
  const counts = new Map();
  for (const task of readdirSync(`/proc/${pid}/task`)) {
    try {
      const status = readFileSync(`/proc/${pid}/task/${task}/status`, "utf8");
      let total = 0;
      for (const match of status.matchAll(/^(?:non)?voluntary_ctxt_switches:\s+(\d+)$/gm)) total += Number(match[1]);
      counts.set(task, total);
    } catch {
      // the thread ended
    }
  }
  return counts;
}

/** Wake-ups between two readings: a thread that started meanwhile counts from zero, one that ended is left out. */
function wakes_between(before, after) {
  let total = 0;
  for (const [task, count] of after) total += count - (before.get(task) ?? 0);
  return total;
}

function network_process(app) {
  const pids = app.program_pids().flatMap((pid) => [pid, ...family(pid)]);
  const found = pids.find((pid) => readFileSync(`/proc/${pid}/comm`, "utf8").startsWith("WebKitNetwork"));
  assert.ok(found, "no network process under the program");
  return found;
}

/** Painted frames reaching the X server and the network process's wake-ups over REST_SECONDS. */
async function at_rest(app) {
  const network = network_process(app);
  const probe = spawn(X_PROBE, ["frames", program_window(), String(REST_SECONDS)]);
  let output = "";
  probe.stdout.on("data", (chunk) => (output += chunk));
  const before = switches(network);
  const code = await new Promise((resolve_exit) => probe.on("exit", resolve_exit));
  assert.equal(code, 0, "the frame probe failed");
  return { frames: Number(output.trim()), network_wakes: wakes_between(before, switches(network)) };
}

/** The box's text and how far it has scrolled, read afresh: a screen may redraw its box once typing starts. */
const box_state = (driver, locator) =>
  driver.executeScript(
    "const box = document.querySelector(arguments[0]); return box && { value: box.value, scrolled: box.scrollTop };",
    locator.css,
  );

/** Types a long answer, then real keys at its end as a typist's keyboard sends them, and checks the box scrolled. */
async function type_long_answer(driver, locator) {
  // The first line on its own: the box the screen shows once typing has started takes the rest.
  for (const lines of [1, LINES - 1]) {
    const typed = (await box_state(driver, locator))?.value ?? "";
    await (await find(driver, locator)).sendKeys(`the${Key.ENTER}`.repeat(lines));
    const expected = typed + "the\n".repeat(lines);
    let last = null;
    await driver
      .wait(async () => (last = await box_state(driver, locator))?.value === expected, 30000)
      .catch((error) => {
        throw new Error(`the long answer never arrived: ${JSON.stringify(last)}`, { cause: error });
      });
  }
  press_x_keys("t", "h", "e");
  await driver.wait(
    async () => (await box_state(driver, locator))?.value === `${LONG_ANSWER}the`,
    10000,
    "the real keys never arrived",
  );
  assert.ok((await box_state(driver, locator)).scrolled > 0, "the box did not scroll, so its scrollbar is not shown");
  // The keys' own frame and the passage's marks, drawn the frame after it, are not rest: let them through first.
  await driver.executeAsyncScript(
    "const done = arguments[0]; requestAnimationFrame(() => requestAnimationFrame(() => requestAnimationFrame(done)));",
  );
}

function check_rest({ frames, network_wakes }) {
  // The clock's second, one frame each; one more for a second that starts as the window opens, and one spare for a
  // frame of the keys that a loaded machine delivers late. A scrollbar that fades paints 60 a second.
  assert.ok(frames <= REST_SECONDS + 2, `${frames} frames painted in ${REST_SECONDS} s at rest`);
  // A bare window's network process sleeps; a few wake-ups of WebKit's own timers are allowed.
  assert.ok(network_wakes <= 2 * REST_SECONDS, `the network process woke ${network_wakes} times at rest`);
}

describe("the typing screens at rest after a long answer", () => {
  let app;
  before(async () => {
    app = await launch_app();
    await wait_for_main_menu(app.driver);
  });
  after(() => app?.close());

  it("the exam screen paints only the clock and leaves the network process asleep", async () => {
    const { driver } = app;
    await start_seeded_exam(driver, { papers: { English: PAPER }, minutes: 600 });
    await type_long_answer(driver, TYPING_AREA);
    check_rest(await at_rest(app));
  });

  it("the practice screen paints only the clock and leaves the network process asleep", async () => {
    const { driver } = app;
    await start_timed_practice(driver, "15 minutes");
    await type_long_answer(driver, { css: "[data-slot=practice-typing-box]" });
    check_rest(await at_rest(app));
  });
});
