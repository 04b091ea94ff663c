import assert from "node:assert/strict";
import { readdirSync, readFileSync } from "node:fs";
import { describe, it } from "node:test";
import { descendant_pids, launch_app } from "./harness.mjs";

/** The names of a process's threads, as the kernel shows them. */
function thread_names(pid) {
  return readdirSync(`/proc/${pid}/task`).map((task) => {
    try {
      return readFileSync(`/proc/${pid}/task/${task}/comm`, "utf8").trim();
    } catch {
      return "";
    }
  });
}

function page_process(app) {
  const pids = app.program_pids().flatMap((pid) => [pid, ...descendant_pids(pid)]);
  const found = pids.find((pid) => readFileSync(`/proc/${pid}/comm`, "utf8").startsWith("WebKitWebProces"));
  assert.ok(found, "the program has a web process");
  return found;
}

// Many distinct functions made hot at once: the engine hands their compilations to every compiler thread it may use.
// Written out here, as the page's rules allow no script made from text.
const HOT_FUNCTIONS = Array.from(
  { length: 300 },
  (_, f) => `function hot_${f}(n) { let s = ${f}; for (let i = 0; i < n; i++) s = (s * 31 + i) % 1000003; return s; }`,
);
const COMPILE_WORKLOAD = `${HOT_FUNCTIONS.join("\n")}
  const all = [${HOT_FUNCTIONS.map((_, f) => `hot_${f}`).join(", ")}];
  let sum = 0;
  for (const hot of all) for (let call = 0; call < 400; call++) sum += hot(50);
  return sum;`;

describe("the page's script engine compiles on one background thread", () => {
  const cases = [
    { name: "as shipped", env: {}, threads: 1 },
    {
      name: "a count the user chose is kept",
      env: { JSC_minNumberOfWorklistThreads: "2", JSC_maxNumberOfWorklistThreads: "2" },
      threads: 2,
    },
  ];
  for (const { name, env, threads } of cases) {
    it(name, async () => {
      const app = await launch_app({ env });
      try {
        const pid = page_process(app);
        const compilers = () => thread_names(pid).filter((thread) => thread === "JITWorker").length;
        await app.driver.executeScript(COMPILE_WORKLOAD);
        await app.driver.wait(async () => compilers() >= threads, 20000, "the compiler threads start");
        assert.equal(compilers(), threads);
      } finally {
        await app.close();
      }
    });
  }
});
