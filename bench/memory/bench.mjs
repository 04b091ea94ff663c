// The program's memory at the main menu, summed over its processes (the window's process and WebKit's web and
// network processes), as proportional set size so shared pages count once. Measured with the web view's
// compositing on (as a desktop runs it when nothing turns it off) and off.
import { execFileSync } from "node:child_process";
import { readFileSync } from "node:fs";
import { resolve } from "node:path";
import { fresh_home, open_session, start_driver, summarise, wait_until_gone } from "../driver.mjs";

const RUNS = Number(process.env.RUNS ?? 3);
const program = resolve(import.meta.dirname, "../../build/kesto-typing-tool-test");

function descendants(pid) {
  let children = [];
  try {
    children = execFileSync("ps", ["-o", "pid=", "--ppid", String(pid)])
      .toString()
      .split(/\s+/)
      .filter(Boolean)
      .map(Number);
  } catch {
    // no children
  }
  return children.flatMap((child) => [child, ...descendants(child)]);
}

function pss_mb(pid) {
  try {
    const line = readFileSync(`/proc/${pid}/smaps_rollup`, "utf8").match(/^Pss:\s+(\d+) kB/m);
    return line ? Number(line[1]) / 1024 : 0;
  } catch {
    return 0;
  }
}

async function measure(compositing_off) {
  const { home, remove } = fresh_home();
  // Set either way: the Xvfb wrapper turns compositing off for everything it runs, and "0" turns it back on.
  const env = { XDG_DATA_HOME: home, WEBKIT_DISABLE_COMPOSITING_MODE: compositing_off ? "1" : "0" };
  const driver_process = await start_driver(env);
  const { driver } = await open_session(driver_process.port, program, "kesto-typing-tool");
  await driver.wait(
    async () => (await driver.executeScript("return document.body.innerText")).includes("Typing test"),
    30000,
  );
  await new Promise((r) => setTimeout(r, 3000));
  const browsers = driver_process.children();
  const pids = browsers.flatMap((pid) => [pid, ...descendants(pid)]);
  if (process.env.SHOW)
    for (const pid of pids)
      console.log(
        pid,
        execFileSync("ps", ["-o", "comm=", "-p", String(pid)])
          .toString()
          .trim(),
        pss_mb(pid).toFixed(1),
      );
  const total = pids.reduce((sum, pid) => sum + pss_mb(pid), 0);
  await driver.quit().catch(() => {});
  await driver_process.stop();
  await wait_until_gone(browsers);
  remove();
  return total;
}

const on = [];
const off = [];
for (let i = 0; i < RUNS; i++) {
  off.push(await measure(true));
  on.push(await measure(false));
}
console.log(`memory at the main menu, all processes, PSS (median of ${RUNS}):`);
console.log(`  compositing off: ${summarise(off).median.toFixed(0)} MB`);
console.log(`  compositing on:  ${summarise(on).median.toFixed(0)} MB`);
