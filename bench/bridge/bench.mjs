// Bridge calls measured in the program's real web view, each call timed on its own:
// - plugin:app|version and a one-row select, sequential calls (median, p95), the select as a ratio to the version;
// - single-row INSERTs written the way an autosave writes them, after an idle pause of 5-20 ms: the time at each hop
//   (page sends, host receives, worker starts the SQL, SQL done, host answers, page receives) and the per-write
//   overhead, everything but the SQL step;
// - 1,000 single-row INSERTs sent one after another (no transaction) against the sqlite3 command-line program running
//   the same 1,000 statements on a file in the same folder, the two alternating run by run.
// The host writes its hop times (steady clock) to the file named by KESTO_HOP_TRACE; the page uses performance.now().
// The floor for the idle writes is a bare WebKitGTK window (echo_window.cpp) whose script message handler answers at
// once: the same road with nothing behind it. Floor and program alternate block by block, both open all along.
import { execFileSync } from "node:child_process";
import { existsSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { loadavg } from "node:os";
import { join, resolve } from "node:path";
import { fresh_home, open_session, start_driver, summarise, fmt, wait_until_gone } from "../driver.mjs";

// PROGRAM: another build to measure (a variant); the test build keeps the update check on loopback.
const program = process.env.PROGRAM ?? resolve(import.meta.dirname, "../../build/kesto-typing-tool-test");
const CALLS = Number(process.env.CALLS ?? 2000);
const IDLE_WRITES = Number(process.env.IDLE_WRITES ?? 400);
const INSERTS = 1000;
const RUNS = Number(process.env.RUNS ?? 5);
const BLOCKS = 4;
const floor_binary = resolve(import.meta.dirname, "../../build/bench/echo-window");

const { home, remove } = fresh_home();
const folder = join(home, "com.kestotypingtool.app");
const trace = join(home, "hops.txt");
const driver_process = await start_driver({
  XDG_DATA_HOME: home,
  WEBKIT_DISABLE_COMPOSITING_MODE: "1",
  KESTO_HOP_TRACE: trace,
});
const { driver } = await open_session(driver_process.port, program, "kesto-typing-tool");
async function ready(session, text) {
  await session.manage().setTimeouts({ script: 600000 });
  await session.wait(async () => (await session.executeScript("return document.body.innerText")).includes(text), 20000);
}
await ready(driver, "Typing test");
// FLOOR_DELAY_MS: the floor answers that much later (from its main loop, no thread hop); the delay is taken off.
const floor_delay = Number(process.env.FLOOR_DELAY_MS ?? 0);
const floor_process = await start_driver({
  XDG_DATA_HOME: home,
  WEBKIT_DISABLE_COMPOSITING_MODE: "1",
  ECHO_DELAY_MS: String(floor_delay),
});
const { driver: floor } = await open_session(floor_process.port, floor_binary, "echo-window");
await ready(floor, "Echo");

const load = () =>
  loadavg()
    .map((x) => x.toFixed(2))
    .join(" ");
const filesystem = (() => {
  const type = execFileSync("stat", ["-f", "-c", "%T", folder]).toString().trim();
  let mount = "";
  try {
    mount = execFileSync("findmnt", ["-n", "-o", "SOURCE,FSTYPE,OPTIONS", "-T", folder]).toString().trim();
  } catch {
    mount = "(findmnt failed)";
  }
  return `${type} (${mount})`;
})();

// The smallest step performance.now() takes in this web view (1 ms in WebKit unless the page is cross-origin
// isolated; the program's page is not, and COOP/COEP headers on a custom scheme did not make it so).
const tick_ms = await driver.executeScript(`
  let smallest = Infinity, last = performance.now();
  for (let i = 0; i < 200000; i++) {
    const t = performance.now();
    if (t !== last) { smallest = Math.min(smallest, t - last); last = t; }
  }
  return smallest;`);

// Each call timed on its own, finer than the clock's step: a call is sent on a tick of performance.now(), and its
// answer's time is the next tick less the spins counted until then, at the spin rate measured just before.
// \`pause_ms\` > 0 waits a random 1-4 x pause_ms before each call.
const TIME_CALLS = `const [calls, pause_ms, done] = arguments;
  const next_tick = () => {
    const start = performance.now();
    let now = start, spins = 0;
    while (now === start) { now = performance.now(); spins++; }
    return [now, spins];
  };
  (async () => {
    const host = window.__KESTO_HOST__;
    // Spins in whole steps of the clock, from one tick to the next.
    const rates = [];
    let [edge] = next_tick();
    for (let i = 0; i < 15; i++) {
      const [now, spins] = next_tick();
      rates.push(spins / (now - edge));
      edge = now;
    }
    rates.sort((a, b) => a - b);
    const spins_per_ms = rates[7];
    const times = [];
    for (let i = 0; i < calls.length; i++) {
      if (pause_ms > 0) await new Promise((r) => setTimeout(r, pause_ms * (1 + 3 * Math.random())));
      const [command, args] = calls[i];
      const [sent] = next_tick();
      await host.invoke(command, args);
      const [tick, spins] = next_tick();
      times.push([sent, tick - spins / spins_per_ms]);
    }
    return times;
  })().then(done, (e) => done(String(e)));`;
// Back to back, on the coarse clock: for totals over many calls.
const RUN_CALLS = `const [calls, done] = arguments;
  (async () => {
    const host = window.__KESTO_HOST__;
    const t = performance.now();
    for (const [command, args] of calls) await host.invoke(command, args);
    return performance.now() - t;
  })().then(done, (e) => done(String(e)));`;
const time_calls = async (calls, pause_ms = 0, session = driver) => {
  const times = await session.executeAsyncScript(TIME_CALLS, calls, pause_ms);
  if (!Array.isArray(times)) throw new Error(`the page failed: ${times}`);
  return times;
};
const trace_lines = () =>
  existsSync(trace)
    ? readFileSync(trace, "utf8")
        .split("\n")
        .filter(Boolean)
        .map((line) => {
          const [command, ...ns] = line.split(" ");
          const [received, started, finished, answered] = ns.map((x) => Number(x) / 1e6);
          return { command, received, started, finished, answered };
        })
    : [];

const db = "sqlite:typingtest.db";
const execute = (query, values = []) => ["plugin:sql|execute", { db, query, values }];
await time_calls([
  execute("CREATE TABLE IF NOT EXISTS bench_one (id INTEGER PRIMARY KEY, v TEXT)"),
  execute("INSERT INTO bench_one (v) VALUES ('x')"),
  execute("CREATE TABLE IF NOT EXISTS bench_insert (id INTEGER PRIMARY KEY AUTOINCREMENT, v TEXT)"),
]);
let row = 0;
const inserts = (count) =>
  Array.from({ length: count }, () => execute("INSERT INTO bench_insert (v) VALUES ($1)", [`row ${row++}`]));

// Times the calls and pairs each with its hop times from the host, which answers them in order.
async function measure(calls, pause_ms = 0) {
  const before = trace_lines().length;
  const times = await time_calls(calls, pause_ms);
  const hops = trace_lines()
    .slice(before)
    .filter((hop) => hop.command === calls[0][0]);
  if (hops.length !== times.length) throw new Error(`${times.length} calls but ${hops.length} hop lines`);
  return times.map(([sent, received_by_page], i) => ({
    sent,
    received_by_page,
    ...hops[i],
  }));
}

const round_trip = (calls) => summarise(calls.map((c) => c.received_by_page - c.sent));
// Back to back on the coarse clock: the mean over many calls is exact, and checks the tick-edge timing.
const version_back_to_back =
  (await driver.executeAsyncScript(
    RUN_CALLS,
    Array.from({ length: CALLS }, () => ["plugin:app|version", {}]),
  )) / CALLS;
const version = round_trip(await measure(Array.from({ length: CALLS }, () => ["plugin:app|version", {}])));
const select = round_trip(
  await measure(
    Array.from({ length: CALLS }, () => [
      "plugin:sql|select",
      { db, query: "SELECT id, v FROM bench_one WHERE id = $1", values: [1] },
    ]),
  ),
);

// Per-write figures. The page's and the host's clocks differ by an unknown offset; it is taken so that the quickest
// page-to-host leg equals the quickest host-to-page leg (both one message through WebKit and one window event).
function write_figures(calls) {
  const to_host = calls.map((c) => c.received - c.sent);
  const to_page = calls.map((c) => c.received_by_page - c.answered);
  const offset = (Math.min(...to_host) - Math.min(...to_page)) / 2;
  const parts = {
    "page sends -> host receives": to_host.map((x) => x - offset),
    "host receives -> worker starts SQL": calls.map((c) => c.started - c.received),
    "SQL step": calls.map((c) => c.finished - c.started),
    "SQL done -> host answers": calls.map((c) => c.answered - c.finished),
    "host answers -> page receives": to_page.map((x) => x + offset),
    "overhead (all but the SQL step)": calls.map((c) => c.received_by_page - c.sent - (c.finished - c.started)),
    "round trip": calls.map((c) => c.received_by_page - c.sent),
  };
  return Object.fromEntries(Object.entries(parts).map(([name, samples]) => [name, summarise(samples)]));
}

const idle_load = load();
const idle_calls = [];
const floor_round_trips = [];
for (let b = 0; b < BLOCKS; b++) {
  const echoes = await time_calls(inserts(IDLE_WRITES / BLOCKS), 5, floor);
  floor_round_trips.push(...echoes.map(([sent, back]) => back - sent - floor_delay));
  idle_calls.push(...(await measure(inserts(IDLE_WRITES / BLOCKS), 5)));
}
const idle = write_figures(idle_calls);
const floor_idle = summarise(floor_round_trips);
const busy_load = load();
const busy = write_figures(await measure(inserts(IDLE_WRITES)));

// 1,000 inserts: the page and the sqlite3 program alternate run by run, each on a fresh table.
const cli_db = join(folder, "cli-bench.db");
const statements = join(folder, "statements.sql");
writeFileSync(
  statements,
  Array.from({ length: INSERTS }, (_, i) => `INSERT INTO bench_insert (v) VALUES ('row ${i}');`).join("\n"),
);
async function page_run() {
  await time_calls([
    execute("DROP TABLE IF EXISTS bench_insert"),
    execute("CREATE TABLE bench_insert (id INTEGER PRIMARY KEY AUTOINCREMENT, v TEXT)"),
  ]);
  const total = await driver.executeAsyncScript(RUN_CALLS, inserts(INSERTS));
  if (typeof total !== "number") throw new Error(`the page failed: ${total}`);
  return total;
}
function cli_run() {
  rmSync(cli_db, { force: true });
  execFileSync("sqlite3", [cli_db, "CREATE TABLE bench_insert (id INTEGER PRIMARY KEY AUTOINCREMENT, v TEXT)"]);
  const t = process.hrtime.bigint();
  execFileSync("sqlite3", [cli_db, `.read ${statements}`]);
  return Number(process.hrtime.bigint() - t) / 1e6;
}
const runs = [];
for (let i = 0; i < RUNS; i++) {
  const load_before = load();
  let page, cli;
  if (i % 2 === 0) {
    cli = cli_run();
    page = await page_run();
  } else {
    page = await page_run();
    cli = cli_run();
  }
  runs.push({ page, cli, ratio: page / cli, load: load_before });
}
// The browser still writes into its data folder while it closes: wait for it before removing the folder.
const browsers = [...driver_process.children(), ...floor_process.children()];
await driver.quit().catch(() => {});
await floor.quit().catch(() => {});
await driver_process.stop();
await floor_process.stop();
await wait_until_gone(browsers);
remove();

console.log(`performance.now() step in the web view: ${(tick_ms * 1000).toFixed(0)} µs; data folder on ${filesystem}`);
console.log(
  `plugin:app|version x${CALLS}: median ${fmt(version.median)}, p95 ${fmt(version.p95)} (goal: median under 0.5 ms)`,
);
console.log(`plugin:app|version back to back x${CALLS}: mean ${fmt(version_back_to_back)}`);
console.log(
  `one-row select x${CALLS}: median ${fmt(select.median)}, p95 ${fmt(select.p95)}; ratio to version ${(select.median / version.median).toFixed(2)}x (goal: at most 1.5x)`,
);
for (const [title, figures, at] of [
  [`single-row INSERT after an idle pause of 5-20 ms, x${IDLE_WRITES}`, idle, idle_load],
  [`single-row INSERT after 0-2 ms (the page spinning on its clock), x${IDLE_WRITES}`, busy, busy_load],
]) {
  console.log(`${title} (load average ${at}):`);
  for (const [name, s] of Object.entries(figures))
    console.log(`  ${name.padEnd(36)} median ${fmt(s.median)}, p95 ${fmt(s.p95)}`);
}
const overhead = idle["overhead (all but the SQL step)"];
console.log(
  `floor, a bare WebKitGTK window answering the same road ${floor_delay ? `${floor_delay} ms later (taken off)` : "at once"}, after the same pauses, x${IDLE_WRITES}: ` +
    `median ${fmt(floor_idle.median)}, p95 ${fmt(floor_idle.p95)}`,
);
console.log(
  `per-write overhead, idle: median ${fmt(overhead.median)}, p95 ${fmt(overhead.p95)} (goal: at most 0.3 ms); ` +
    `ratio to the floor ${(overhead.median / floor_idle.median).toFixed(2)}x median, ` +
    `${(overhead.p95 / floor_idle.p95).toFixed(2)}x p95`,
);
console.log(`${INSERTS} single-row INSERTs, page against the sqlite3 program, alternating run by run:`);
for (const [i, r] of runs.entries())
  console.log(
    `  run ${i + 1}: page ${r.page.toFixed(0)} ms, sqlite3 ${r.cli.toFixed(0)} ms, ratio ${r.ratio.toFixed(2)}x (load average ${r.load})`,
  );
const ratios = summarise(runs.map((r) => r.ratio));
console.log(`  median ratio ${ratios.median.toFixed(2)}x (goal: at most 1.5x)`);
// What the ratio can be at best over this road: each insert costing sqlite3's own time plus the bare window's round
// trip, with nothing of ours; and where the program's inserts stand against that.
const cli_per_insert = summarise(runs.map((r) => r.cli)).median / INSERTS;
const page_per_insert = summarise(runs.map((r) => r.page)).median / INSERTS;
console.log(
  `  per insert: page ${fmt(page_per_insert)}, sqlite3 ${fmt(cli_per_insert)}; sqlite3 plus the bare window's round trip ` +
    `(${fmt(floor_idle.median)}) would be ${((cli_per_insert + floor_idle.median) / cli_per_insert).toFixed(2)}x, ` +
    `the page is ${(page_per_insert / (cli_per_insert + floor_idle.median)).toFixed(2)}x that`,
);
