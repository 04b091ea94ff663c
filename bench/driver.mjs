// Shared by the benchmarks: start a program under WebKitWebDriver and measure in its real web view.
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { Builder } from "selenium-webdriver";
import { child_pids, free_port } from "../e2e/harness.mjs";

/** Starts the driver; returns {port, stop}. */
export async function start_driver(env = {}) {
  const port = await free_port();
  // The test build's background update checks go to a port free a moment ago, where nothing answers them, not to
  // its fixed port, where a test run beside the bench may have an update server.
  const update_port = String(await free_port());
  const child = spawn("WebKitWebDriver", [`--port=${port}`], {
    env: { ...process.env, KESTO_TEST_UPDATE_PORT: update_port, ...env },
    stdio: "ignore",
  });
  for (let i = 0; i < 200; i++) {
    try {
      if ((await fetch(`http://127.0.0.1:${port}/status`)).ok) break;
    } catch {
      await new Promise((r) => setTimeout(r, 25));
    }
  }
  return {
    port,
    /** The processes the driver started (the browser), to wait for after the session ends. */
    children: () => child_pids(child.pid),
    stop: () => new Promise((r) => (child.exitCode !== null ? r() : (child.kill(), child.once("exit", r)))),
  };
}

/** Opens a session on the binary; `started_at` is the wall-clock time just before the launch request. */
export async function open_session(port, binary, browserName) {
  const started_at = Date.now();
  const driver = await new Builder()
    .usingServer(`http://127.0.0.1:${port}`)
    .withCapabilities({ browserName, "webkitgtk:browserOptions": { binary, args: [] } })
    .build();
  return { driver, started_at };
}

/**
 * Waits until none of the processes is alive. A browser whose session did not end (a quit lost under load leaves it
 * running once the driver stops) is asked to end after 10 s, and killed 10 s later: left alive, it would answer the
 * next start in the same data folder as the program's first copy.
 */
export async function wait_until_gone(pids) {
  const alive = (pid) => {
    try {
      process.kill(pid, 0);
      return true;
    } catch {
      return false;
    }
  };
  for (const signal of [null, "SIGTERM", "SIGKILL"]) {
    if (signal) for (const pid of pids.filter(alive)) process.kill(pid, signal);
    const deadline = Date.now() + 10000;
    while (pids.some(alive) && Date.now() < deadline) await new Promise((r) => setTimeout(r, 20));
    if (!pids.some(alive)) return;
  }
}

export function fresh_home() {
  const home = mkdtempSync(join(tmpdir(), "kesto-bench-"));
  return { home, remove: () => rmSync(home, { recursive: true, force: true }) };
}

export function summarise(samples) {
  const sorted = [...samples].sort((a, b) => a - b);
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  return { median: at(0.5), p95: at(0.95), n: sorted.length };
}

export const fmt = (ms) => `${ms.toFixed(3)} ms`;

/**
 * Runs `work(opened)`, where `opened(app)` hands over each launched program to be closed afterwards; every app is
 * closed on its own, the last opened first, even when another's close fails. When the work failed, its own error is
 * what is thrown, and a clean-up failure after it is only printed: a clean-up error must not hide why the run
 * stopped.
 */
export async function with_apps(work) {
  const apps = [];
  let result;
  try {
    result = await work((app) => {
      apps.push(app);
      return app;
    });
  } catch (error) {
    for (const cleanup_error of await close_all(apps))
      console.error(`(the clean-up after the failed run failed too: ${cleanup_error.message})`);
    throw error;
  }
  const cleanup_errors = await close_all(apps);
  if (cleanup_errors.length > 0) throw cleanup_errors[0];
  return result;
}

/** Closes the apps, the last started first; resolves to the errors of those that failed to close. */
async function close_all(apps) {
  const errors = [];
  for (const app of [...apps].reverse()) {
    try {
      await app.close();
    } catch (error) {
      errors.push(error);
    }
  }
  return errors;
}
