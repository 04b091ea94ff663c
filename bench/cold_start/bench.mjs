// Cold start: from the launch request to the first contentful paint of the first screen, the program against a
// bare WebKitGTK window on a custom scheme (the floor), both launched the same way by the same driver.
import { resolve } from "node:path";
import { fresh_home, open_session, start_driver, summarise } from "../driver.mjs";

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

async function measure(binary, name) {
  const samples = [];
  for (let i = 0; i < RUNS; i++) {
    const { home, remove } = fresh_home();
    const driver_process = await start_driver({ XDG_DATA_HOME: home, WEBKIT_DISABLE_COMPOSITING_MODE: "1" });
    const { driver, started_at } = await open_session(driver_process.port, binary, name);
    const painted_at = await driver.executeAsyncScript(FIRST_PAINT);
    samples.push(painted_at - started_at);
    await driver.quit().catch(() => {});
    await driver_process.stop();
    remove();
  }
  return summarise(samples);
}

const floor_result = await measure(floor, "bare-window");
const program_result = await measure(program, "kesto-typing-tool");
console.log(`cold start to first paint (median of ${RUNS}):`);
console.log(`  floor (bare WebKitGTK window, custom scheme): ${floor_result.median.toFixed(0)} ms`);
console.log(`  Kesto Typing Tool:                            ${program_result.median.toFixed(0)} ms`);
console.log(`  ratio: ${(program_result.median / floor_result.median).toFixed(2)}x (goal: at most 1.5x)`);
