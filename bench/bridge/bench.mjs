// Bridge round trips measured in the program's real web view:
// - plugin:app|version, 10,000 sequential calls (median, p95);
// - a one-row select, 10,000 calls, as a ratio to the version round trip of the same run;
// - 1,000 single-row INSERTs sent one by one (no transaction), as a ratio to the sqlite3 command-line program
//   running the same 1,000 statements on a file in the same folder.
import { execFileSync } from "node:child_process";
import { writeFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { fresh_home, open_session, start_driver, summarise, fmt } from "../driver.mjs";

const program = resolve(import.meta.dirname, "../../build/kesto-typing-tool-test"); // the update check stays on loopback
const CALLS = Number(process.env.CALLS ?? 10000);
const INSERTS = 1000;

const { home, remove } = fresh_home();
const driver_process = await start_driver({ XDG_DATA_HOME: home, WEBKIT_DISABLE_COMPOSITING_MODE: "1" });
const { driver } = await open_session(driver_process.port, program, "kesto-typing-tool");
await driver.manage().setTimeouts({ script: 600000 });
await driver.wait(
  async () => (await driver.executeScript("return document.body.innerText")).includes("Typing test"),
  20000,
);

// The web view's clock is coarse (about 1 ms), so calls are timed in batches and divided.
const BATCH = 20;
const TIME_CALLS = `const [count, batch, command, args, done] = arguments;
  (async () => {
    const host = window.__KESTO_HOST__;
    const samples = [];
    for (let i = 0; i < count; i += batch) {
      const t = performance.now();
      for (let j = 0; j < batch; j++) await host.invoke(command, args);
      samples.push((performance.now() - t) / batch);
    }
    return samples;
  })().then(done, (e) => done(String(e)));`;

const db = "sqlite:typingtest.db";
const setup = (query) =>
  driver.executeAsyncScript(
    `const [q, done] = arguments; window.__KESTO_HOST__.invoke("plugin:sql|execute", { db: "${db}", query: q, values: [] }).then(done, (e) => done(String(e)));`,
    query,
  );
await setup("CREATE TABLE IF NOT EXISTS bench_one (id INTEGER PRIMARY KEY, v TEXT)");
await setup("INSERT INTO bench_one (v) VALUES ('x')");
await setup("CREATE TABLE IF NOT EXISTS bench_insert (id INTEGER PRIMARY KEY AUTOINCREMENT, v TEXT)");

const version = summarise(await driver.executeAsyncScript(TIME_CALLS, CALLS, BATCH, "plugin:app|version", {}));
const select = summarise(
  await driver.executeAsyncScript(TIME_CALLS, CALLS, BATCH, "plugin:sql|select", {
    db,
    query: "SELECT id, v FROM bench_one WHERE id = $1",
    values: [1],
  }),
);
const page_inserts_ms = await driver.executeAsyncScript(
  `const [count, done] = arguments;
   (async () => {
     const host = window.__KESTO_HOST__;
     const t = performance.now();
     for (let i = 0; i < count; i++)
       await host.invoke("plugin:sql|execute", { db: "${db}", query: "INSERT INTO bench_insert (v) VALUES ($1)", values: ["row " + i] });
     return performance.now() - t;
   })().then(done, (e) => done(String(e)));`,
  INSERTS,
);
await driver.quit().catch(() => {});
await driver_process.stop();

const folder = join(home, "com.kestotypingtool.app");
const cli_db = join(folder, "cli-bench.db");
const statements = join(folder, "statements.sql");
execFileSync("sqlite3", [cli_db, "CREATE TABLE bench_insert (id INTEGER PRIMARY KEY AUTOINCREMENT, v TEXT)"]);
writeFileSync(
  statements,
  Array.from({ length: INSERTS }, (_, i) => `INSERT INTO bench_insert (v) VALUES ('row ${i}');`).join("\n"),
);
const t = process.hrtime.bigint();
execFileSync("sqlite3", [cli_db, `.read ${statements}`]);
const cli_ms = Number(process.hrtime.bigint() - t) / 1e6;
remove();

console.log(
  `bridge round trip, plugin:app|version x${CALLS}: median ${fmt(version.median)}, p95 ${fmt(version.p95)} (per call, batches of ${BATCH}) (goal: median under 0.5 ms)`,
);
console.log(
  `one-row select x${CALLS}: median ${fmt(select.median)}, p95 ${fmt(select.p95)}; ratio to version ${(select.median / version.median).toFixed(2)}x (goal: at most 1.5x)`,
);
console.log(
  `${INSERTS} single-row INSERTs: page ${page_inserts_ms.toFixed(0)} ms, sqlite3 CLI ${cli_ms.toFixed(0)} ms; ratio ${(page_inserts_ms / cli_ms).toFixed(2)}x (goal: at most 1.5x)`,
);
