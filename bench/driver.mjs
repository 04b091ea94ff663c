// Shared by the benchmarks: start a program under WebKitWebDriver and measure in its real web view.
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { Builder } from "selenium-webdriver";

async function free_port() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
    server.on("error", reject);
  });
}

/** Starts the driver; returns {port, stop}. */
export async function start_driver(env = {}) {
  const port = await free_port();
  const child = spawn("WebKitWebDriver", [`--port=${port}`], { env: { ...process.env, ...env }, stdio: "ignore" });
  for (let i = 0; i < 200; i++) {
    try {
      if ((await fetch(`http://127.0.0.1:${port}/status`)).ok) break;
    } catch {
      await new Promise((r) => setTimeout(r, 25));
    }
  }
  return {
    port,
    stop: () => new Promise((r) => (child.kill(), child.once("exit", r))),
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
