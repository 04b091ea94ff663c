// Cold start: from the launch request to the first contentful paint of the first screen, the program against a
// bare WebKitGTK window on a custom scheme (the floor), both launched the same way by the same driver.
import { resolve } from "node:path";
import { fresh_home, open_session, start_driver, summarise, wait_until_gone } from "../driver.mjs";

const RUNS = Number(process.env.RUNS ?? 10);
const program = resolve(import.meta.dirname, "../../build/kesto-typing-tool-test"); // the update check stays on loopback
const floor = resolve(import.meta.dirname, "../../build/bench/bare-window");

const FIRST_PAINT = `const done = arguments[0];
  const read = () => {
    const fcp = performance.getEntriesByName("first-contentful-paint")[0];
    if (fcp) return done(performance.timeOrigin + fcp.startTime);
    setTimeout(read, 5);
  };
  read();`;

async function measure_once(binary, name) {
  const { home, remove } = fresh_home();
  const driver_process = await start_driver({ XDG_DATA_HOME: home, WEBKIT_DISABLE_COMPOSITING_MODE: "1" });
  const { driver, started_at } = await open_session(driver_process.port, binary, name);
  const painted_at = await driver.executeAsyncScript(FIRST_PAINT);
  // The browser still writes into its data folder while it closes: wait for it before removing the folder.
  const browsers = driver_process.children();
  await driver.quit().catch(() => {});
  await driver_process.stop();
  await wait_until_gone(browsers);
  remove();
  return painted_at - started_at;
}

// Floor and program alternate run by run, so a change in the machine's load moves both alike.
const floor_samples = [];
const program_samples = [];
for (let i = 0; i < RUNS; i++) {
  floor_samples.push(await measure_once(floor, "bare-window"));
  program_samples.push(await measure_once(program, "kesto-typing-tool"));
}
const floor_result = summarise(floor_samples);
const program_result = summarise(program_samples);
console.log(`cold start to first paint (median of ${RUNS}, floor and program alternating):`);
console.log(`  floor (bare WebKitGTK window, custom scheme): ${floor_result.median.toFixed(0)} ms`);
console.log(`  Kesto Typing Tool:                            ${program_result.median.toFixed(0)} ms`);
console.log(`  ratio: ${(program_result.median / floor_result.median).toFixed(2)}x (goal: at most 1.5x)`);
