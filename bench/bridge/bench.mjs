// Bridge calls measured in the program's real web view, each call timed on its own:
// - plugin:app|version and a one-row select, sequential calls (median, p95), the select as a ratio to the version;
// - single-row INSERTs written the way an autosave writes them, after an idle pause of 5-20 ms: the time at each hop
//   (page sends, host receives, worker starts the SQL, SQL done, host answers, page receives) and the per-write
//   overhead, everything but the SQL step;
// - 1,000 single-row INSERTs sent one after another (no transaction) against the sqlite3 command-line program running
//   the same 1,000 statements on a file in the same folder, every commit synced (synchronous FULL): once on a
//   rollback-journal file, once on a write-ahead-log file; with OTHER_PROGRAM (another build, for instance the one
//   before a change) its page runs the same inserts too, on a data folder of its own. All of them take turns, run by
//   run, in a rotating order. With strace present, the disk syncs of 200 of those inserts are counted per program.
// The host writes its hop times (steady clock) to the file named by KESTO_HOP_TRACE; the page uses performance.now().
// The floor for the idle writes is a bare WebKitGTK window (echo_window.cpp) whose script message handler answers at
// once: the same road with nothing behind it. Floor and program alternate block by block, both open all along.
import { execFileSync, spawn } from "node:child_process";
import { existsSync, mkdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { loadavg } from "node:os";
import { join, resolve } from "node:path";
import { fresh_home, open_session, start_driver, summarise, fmt, wait_until_gone } from "../driver.mjs";

// PROGRAM: another build to measure (a variant); the test build keeps the update check on loopback.
const program = process.env.PROGRAM ?? resolve(import.meta.dirname, "../../build/kesto-typing-tool-test");
const other_program = process.env.OTHER_PROGRAM;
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
// The other build on a data folder of its own, so neither opens the other's database.
const other = other_program ? fresh_home() : null;
const other_process = other
  ? await start_driver({ XDG_DATA_HOME: other.home, WEBKIT_DISABLE_COMPOSITING_MODE: "1" })
  : null;
const other_driver = other ? (await open_session(other_process.port, other_program, "kesto-typing-tool")).driver : null;
if (other_driver) await ready(other_driver, "Typing test");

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

// 1,000 inserts: the pages and the sqlite3 program on both journal modes take turns run by run, each on a fresh table.
const statements = join(folder, "statements.sql");
writeFileSync(
  statements,
  Array.from({ length: INSERTS }, (_, i) => `INSERT INTO bench_insert (v) VALUES ('row ${i}');`).join("\n"),
);
const cli_folder = join(home, "cli");
mkdirSync(cli_folder, { recursive: true });
// Every commit synced, as the program does; the mode and the setting are read back from the file, not assumed.
const cli_settings = { rollback: "DELETE", wal: "WAL" };
const cli_modes = {};
function cli_run(kind) {
  const file = join(cli_folder, `${kind}.db`);
  for (const suffix of ["", "-journal", "-wal", "-shm"]) rmSync(file + suffix, { force: true });
  cli_modes[kind] = execFileSync("sqlite3", [
    file,
    `PRAGMA journal_mode = ${cli_settings[kind]}`,
    "CREATE TABLE bench_insert (id INTEGER PRIMARY KEY AUTOINCREMENT, v TEXT)",
  ])
    .toString()
    .trim();
  const t = process.hrtime.bigint();
  const answer = execFileSync("sqlite3", [
    "-cmd",
    "PRAGMA synchronous = FULL",
    file,
    "PRAGMA synchronous",
    `.read ${statements}`,
  ]);
  const ms = Number(process.hrtime.bigint() - t) / 1e6;
  cli_modes[kind] += `, synchronous ${answer.toString().trim() === "2" ? "FULL" : answer.toString().trim()}`;
  return ms;
}
async function page_run(session) {
  await session.executeAsyncScript(RUN_CALLS, [
    execute("DROP TABLE IF EXISTS bench_insert"),
    execute("CREATE TABLE bench_insert (id INTEGER PRIMARY KEY AUTOINCREMENT, v TEXT)"),
  ]);
  row = 0;
  const total = await session.executeAsyncScript(RUN_CALLS, inserts(INSERTS));
  if (typeof total !== "number") throw new Error(`the page failed: ${total}`);
  return total;
}
// The journal mode and sync setting a program's database runs with, as its own page reads them.
const SETTINGS_OF_PAGE = `const [db, done] = arguments;
  (async () => {
    const host = window.__KESTO_HOST__;
    const [mode] = await host.invoke("plugin:sql|select", { db, query: "PRAGMA journal_mode", values: [] });
    const [sync] = await host.invoke("plugin:sql|select", { db, query: "PRAGMA synchronous", values: [] });
    return mode.journal_mode + ", synchronous " + (sync.synchronous === 2 ? "FULL" : sync.synchronous);
  })().then(done, (e) => done(String(e)));`;
const contenders = [
  {
    name: "this build's page",
    run: () => page_run(driver),
    settings: await driver.executeAsyncScript(SETTINGS_OF_PAGE, db),
  },
  ...(other_driver
    ? [
        {
          name: "OTHER_PROGRAM's page",
          run: () => page_run(other_driver),
          settings: await other_driver.executeAsyncScript(SETTINGS_OF_PAGE, db),
        },
      ]
    : []),
  { name: "sqlite3, rollback journal", run: () => cli_run("rollback"), cli: "rollback" },
  { name: "sqlite3, write-ahead log", run: () => cli_run("wal"), cli: "wal" },
];
const runs = [];
for (let i = 0; i < RUNS; i++) {
  const load_before = load();
  const times = {};
  // A rotating order, so no contender always runs first after the others' disk writes.
  for (let k = 0; k < contenders.length; k++) {
    const contender = contenders[(i + k) % contenders.length];
    times[contender.name] = await contender.run();
  }
  runs.push({ times, load: load_before });
}
for (const contender of contenders) if (contender.cli) contender.settings = cli_modes[contender.cli];

// Disk syncs of 200 inserts by each program, counted by strace on the program's process and its threads: a steady
// figure beside the wall clock, which the machine's load moves.
function program_pid(driver_process) {
  return driver_process.children()[0];
}
async function count_syncs(session, pid) {
  const out = join(home, `syncs-${pid}.txt`);
  const tracer = spawn(
    "strace",
    ["-f", "-c", "-e", "trace=fsync,fdatasync,sync_file_range", "-o", out, "-p", String(pid)],
    {
      stdio: ["ignore", "ignore", "pipe"],
    },
  );
  let attached = "";
  await new Promise((resolve_, reject) => {
    tracer.on("error", reject);
    tracer.stderr.on("data", (chunk) => {
      attached += chunk;
      if (/attached/.test(attached)) resolve_();
    });
    tracer.on("exit", () => reject(new Error(`strace ended: ${attached}`)));
  });
  row = 0;
  await session.executeAsyncScript(RUN_CALLS, inserts(200));
  const gone = new Promise((resolve_) => tracer.once("exit", resolve_));
  tracer.kill("SIGINT");
  await gone;
  const summary = readFileSync(out, "utf8");
  const calls = [...summary.matchAll(/^\s*[\d.]+\s+[\d.]+\s+\d+\s+(\d+)\s+(?:\d+\s+)?(\w+)$/gm)].filter(
    ([, , name]) => name !== "total",
  );
  return Object.fromEntries(calls.map(([, count, name]) => [name, Number(count)]));
}
const syncs = [];
const has_strace = (() => {
  try {
    execFileSync("strace", ["-V"], { stdio: "ignore" });
    return true;
  } catch {
    return false;
  }
})();
if (has_strace) {
  syncs.push({ name: "this build's page", counts: await count_syncs(driver, program_pid(driver_process)) });
  if (other_driver)
    syncs.push({ name: "OTHER_PROGRAM's page", counts: await count_syncs(other_driver, program_pid(other_process)) });
}
// The browser still writes into its data folder while it closes: wait for it before removing the folder.
const browsers = [
  ...driver_process.children(),
  ...floor_process.children(),
  ...(other_process ? other_process.children() : []),
];
await driver.quit().catch(() => {});
await floor.quit().catch(() => {});
await other_driver?.quit().catch(() => {});
await driver_process.stop();
await floor_process.stop();
await other_process?.stop();
await wait_until_gone(browsers);
remove();
other?.remove();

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
console.log(`${INSERTS} single-row INSERTs, one after another, taking turns run by run:`);
for (const contender of contenders) console.log(`  ${contender.name}: ${contender.settings}`);
for (const [i, r] of runs.entries())
  console.log(
    `  run ${i + 1} (load average ${r.load}): ` +
      contenders.map((c) => `${c.name} ${r.times[c.name].toFixed(0)} ms`).join(", "),
  );
const median_of = (name) => summarise(runs.map((r) => r.times[name])).median;
const ratio_of = (name, floor_name) => summarise(runs.map((r) => r.times[name] / r.times[floor_name])).median;
for (const page of contenders.filter((c) => !c.cli))
  console.log(
    `  ${page.name}: median ${median_of(page.name).toFixed(0)} ms; against sqlite3 on the rollback journal ` +
      `${ratio_of(page.name, "sqlite3, rollback journal").toFixed(2)}x, against sqlite3 on the write-ahead log ` +
      `${ratio_of(page.name, "sqlite3, write-ahead log").toFixed(2)}x (goal: at most 1.5x; median of the per-run ratios)`,
  );
// What the ratio can be at best over this road: each insert costing sqlite3's own time plus the bare window's round
// trip, with nothing of ours.
for (const cli of contenders.filter((c) => c.cli)) {
  const per_insert = median_of(cli.name) / INSERTS;
  console.log(
    `  ${cli.name}: ${fmt(per_insert)} an insert; plus the bare window's round trip (${fmt(floor_idle.median)}) ` +
      `would be ${((per_insert + floor_idle.median) / per_insert).toFixed(2)}x`,
  );
}
if (syncs.length === 0) console.log("disk syncs: strace not found, not counted");
for (const { name, counts } of syncs)
  console.log(
    `disk syncs of 200 inserts, ${name}: ${
      Object.entries(counts)
        .map(([call, n]) => `${call} ${n}`)
        .join(", ") || "none"
    } (${(Object.values(counts).reduce((a, b) => a + b, 0) / 200).toFixed(2)} an insert)`,
  );
