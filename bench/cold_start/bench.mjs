// Cold start: from the launch request to the main menu drawn (the first screen a user can use), on a first run (a new
// data folder: the database is created and migrated) and on a second start (the same folder again), against a bare
// WebKitGTK window's first paint (the floor), all launched the same way by the same driver. Floor, first run and
// second start alternate run by run, so a change in the machine's load moves all three.
import { execFileSync } from "node:child_process";
import { resolve } from "node:path";
import { fresh_home, open_session, start_driver, summarise, wait_until_gone } from "../driver.mjs";

const RUNS = Number(process.env.RUNS ?? 10);
// PROGRAM measures another build (for example one from before a change); the test build keeps the update check on
// loopback.
const program = process.env.PROGRAM ?? resolve(import.meta.dirname, "../../build/kesto-typing-tool-test");
const floor = resolve(import.meta.dirname, "../../build/bench/bare-window");
// Another build (for example one from before a change) measured beside this one, run by run in the same order.
const other = process.env.OTHER_PROGRAM;
const load_average = () => execFileSync("uptime").toString().split("load average:")[1].trim();

const FIRST_PAINT = `const done = arguments[0];
  const read = () => {
    const fcp = performance.getEntriesByName("first-contentful-paint")[0];
    if (fcp) return done(performance.timeOrigin + fcp.startTime);
    setTimeout(read, 5);
  };
  read();`;

// The end of the first frame painted with the main menu on it. The script must start before the menu appears (it
// is drawn only after the database is ready, long after the page loads); otherwise the run reports null.
const MENU_DRAWN = `const done = arguments[0];
  const shown = () => document.body.innerText.includes("Typing test and practice");
  if (shown()) return done(null);
  const channel = new MessageChannel();
  channel.port1.onmessage = () => done(performance.timeOrigin + performance.now());
  const observer = new MutationObserver(() => {
    if (!shown()) return;
    observer.disconnect();
    requestAnimationFrame(() => channel.port2.postMessage(null));
  });
  observer.observe(document.body, { childList: true, subtree: true, characterData: true });`;

async function measure_once(binary, name, script, home) {
  const driver_process = await start_driver({ XDG_DATA_HOME: home, WEBKIT_DISABLE_COMPOSITING_MODE: "1" });
  const { driver, started_at } = await open_session(driver_process.port, binary, name);
  await driver.manage().setTimeouts({ script: 60000 });
  const painted_at = await driver.executeAsyncScript(script);
  // The browser still writes into its data folder while it closes: wait for it before the folder is used again.
  const browsers = driver_process.children();
  await driver.quit().catch(() => {});
  await driver_process.stop();
  await wait_until_gone(browsers);
  if (painted_at === null) throw new Error("the main menu was drawn before the measurement could start");
  return painted_at - started_at;
}

const programs = [program, ...(other ? [other] : [])];
const samples = { floor: [], first: programs.map(() => []), second: programs.map(() => []) };
for (let i = 0; i < RUNS; i++) {
  const floor_home = fresh_home();
  samples.floor.push(await measure_once(floor, "bare-window", FIRST_PAINT, floor_home.home));
  floor_home.remove();
  for (const [p, binary] of programs.entries()) {
    const { home, remove } = fresh_home();
    samples.first[p].push(await measure_once(binary, "kesto-typing-tool", MENU_DRAWN, home));
    samples.second[p].push(await measure_once(binary, "kesto-typing-tool", MENU_DRAWN, home));
    remove();
  }
}
const floor_median = summarise(samples.floor).median;
console.log(`cold start (median of ${RUNS}, floor, first run and second start alternating; load ${load_average()}):`);
console.log(`  floor (bare WebKitGTK window, first paint): ${floor_median.toFixed(0)} ms`);
for (const [p, binary] of programs.entries()) {
  if (process.env.PROGRAM || other) console.log(`  program: ${binary}`);
  for (const [label, list] of [
    ["first run, to the main menu drawn", samples.first[p]],
    ["second start, to the main menu drawn", samples.second[p]],
  ]) {
    const median = summarise(list).median;
    console.log(
      `  ${label.padEnd(37)} ${median.toFixed(0)} ms, ratio ${(median / floor_median).toFixed(2)}x (goal: at most 1.5x)`,
    );
  }
}
