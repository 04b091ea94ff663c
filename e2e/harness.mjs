// Starts the real program under WebKitWebDriver for end-to-end tests.
// The display comes from the environment (e2e/run.sh starts Xvfb).
import { execFileSync, spawn } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { Builder } from "selenium-webdriver";
import { claim_display } from "./display_claim.mjs";
import { explain_silent_errors } from "./driver_errors.mjs";

// The same program built with test keys, a loopback update server and a test certificate authority.
// Tests run it by default: its start-up update check stays on this machine instead of looking for the
// real update server.
export const TEST_EXECUTABLE = resolve(import.meta.dirname, "../build/kesto-typing-tool-test");
export const APP_ORIGIN = "kesto://localhost";

/** The version the build was given: package.json holds it, the host build reads it from there. */
export const BUILT_VERSION = JSON.parse(readFileSync(resolve(import.meta.dirname, "../package.json"), "utf8")).version;

function with_timeout(promise, ms) {
  let timer;
  const expired = new Promise(
    (_, reject) => (timer = setTimeout(() => reject(new Error(`timed out after ${ms} ms`)), ms)),
  );
  return Promise.race([promise, expired]).finally(() => clearTimeout(timer));
}

export function child_pids(pid) {
  try {
    return execFileSync("ps", ["-o", "pid=", "--ppid", String(pid)])
      .toString()
      .split(/\s+/)
      .filter(Boolean)
      .map(Number);
  } catch {
    return [];
  }
}

/** `pid`'s children, theirs, and so on down. */
export function descendant_pids(pid) {
  return child_pids(pid).flatMap((child) => [child, ...descendant_pids(child)]);
}

/** Whether the process still runs: an ended one waiting to be reaped (a zombie) writes nothing. */
export function still_running(pid) {
  try {
    return readFileSync(`/proc/${pid}/stat`, "utf8").replace(/^.*\) /s, "")[0] !== "Z";
  } catch {
    return false;
  }
}

/** Waits until every one of `pids` has ended, at most `timeout` ms; the ones still running, if any. */
async function wait_until_ended(pids, timeout = 15000) {
  const deadline = Date.now() + timeout;
  let running = pids.filter(still_running);
  while (running.length > 0 && Date.now() < deadline) {
    await new Promise((resolve_) => setTimeout(resolve_, 50));
    running = running.filter(still_running);
  }
  return running;
}

/** Waits until the process has ended; fails once it has run `timeout` ms more. */
export async function process_ended(pid, timeout) {
  if ((await wait_until_ended([pid], timeout)).length > 0)
    throw new Error(`process ${pid} still runs after ${timeout} ms`);
}

/** A port that was free a moment ago (not a reservation: nothing holds it). */
export function free_port() {
  return new Promise((resolve_, reject) => {
    const server = createServer();
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => resolve_(port));
    });
    server.on("error", reject);
  });
}

async function wait_for_driver(port, child) {
  const deadline = Date.now() + 30000;
  while (Date.now() < deadline) {
    if (child.exitCode !== null) throw new Error(`WebKitWebDriver exited with ${child.exitCode}`);
    try {
      const response = await fetch(`http://127.0.0.1:${port}/status`);
      if (response.ok) return;
    } catch {
      // not listening yet
    }
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error("WebKitWebDriver did not start");
}

async function start_driver(args, env) {
  const port = await free_port();
  const driver_process = spawn("WebKitWebDriver", [`--port=${port}`, ...args], {
    env: { ...process.env, ...env },
    stdio: ["ignore", "ignore", "pipe"],
  });
  let driver_log = "";
  driver_process.stderr.on("data", (chunk) => (driver_log += chunk));
  await wait_for_driver(port, driver_process);
  return { port, driver_process, log: () => driver_log };
}

async function new_session({ port, driver_process, log }, capabilities) {
  try {
    return await new Builder()
      .usingServer(`http://127.0.0.1:${port}`)
      .withCapabilities({ browserName: "kesto-typing-tool", ...capabilities })
      .build();
  } catch (error) {
    driver_process.kill();
    throw new Error(`${error.message}\n${log()}`);
  }
}

async function end_driver(driver, driver_process) {
  await with_timeout(driver.quit(), 10000).catch(() => {});
  driver_process.kill("SIGKILL");
  await with_timeout(
    new Promise((r) =>
      driver_process.exitCode !== null || driver_process.signalCode ? r() : driver_process.once("exit", r),
    ),
    5000,
  ).catch(() => {});
}

// How long a start may take on a machine busy with other test runs. Start-up speed is measured in bench/, not here:
// the tests' own waits begin once the first screen is up. At a load of 45 on eight cores a copy of the program took
// 5 to 26 s just to show its "cannot start" message: loading WebKit and opening the display are CPU-bound.
export const START_UP_BOUND_MS = 90000;

/** Waits until the page has left its starting screen for the first screen a user sees (or the start-up error). */
export async function wait_for_first_screen(driver) {
  await driver.wait(
    () =>
      driver
        .executeScript(
          `const root = document.getElementById("root");
           return document.readyState === "complete" && !!root && root.childElementCount > 0 &&
             !document.body.innerText.includes("Starting Kesto Typing Tool");`,
        )
        .catch(() => false), // the page is still loading
    START_UP_BOUND_MS,
    "the program never showed its first screen",
  );
}

/**
 * Launches the program with a fresh data folder (or the given one) and returns a WebDriver session on its window;
 * `env` adds to the program's environment (and may name the update server's port). A bench's floor window (`program_page: false`) has no start-up screen to
 * wait for.
 * Call `close()` when done: it ends the program, the driver and removes the temporary folder.
 */
export async function launch_app({ data_home, executable = TEST_EXECUTABLE, env = {}, program_page = true } = {}) {
  const own_home = !data_home;
  const release_display = claim_display();
  const home = data_home ?? mkdtempSync(join(tmpdir(), "kesto-e2e-"));
  let started;
  let driver;
  try {
    started = await start_driver([], {
      XDG_DATA_HOME: home,
      WEBKIT_DISABLE_COMPOSITING_MODE: "1",
      // The test build's background update checks go here unless the test names its own server: a port free a
      // moment ago, so no neighbour's update server (on the build's fixed port) ever answers them.
      KESTO_TEST_UPDATE_PORT: String(await free_port()),
      ...env,
    });
    driver = await new_session(started, { "webkitgtk:browserOptions": { binary: executable, args: [] } });
    if (program_page) await wait_for_first_screen(driver);
  } catch (error) {
    release_display();
    throw error;
  }
  explain_silent_errors(driver, started.driver_process, started.log);
  return {
    driver,
    data_home: home,
    data_folder: join(home, "com.kestotypingtool.app"),
    /** What the driver and the program it started wrote to standard error so far. */
    error_output: started.log,
    /** The program's process ids (the driver's children), for tests that end it by force. */
    program_pids: () => child_pids(started.driver_process.pid),
    async close() {
      // The program is the driver's child: note it first, so nothing outlives a test even if quitting hangs.
      const children = child_pids(started.driver_process.pid);
      // WebKit's own processes under it write into the data home until they end, after the program.
      const family = children.flatMap((pid) => [pid, ...descendant_pids(pid)]);
      await end_driver(driver, started.driver_process);
      for (const pid of family) {
        try {
          process.kill(pid, "SIGKILL");
        } catch {
          // already gone
        }
      }
      const left = await wait_until_ended(family);
      if (left.length > 0) throw new Error(`processes of the program still run after it was ended: ${left.join(", ")}`);
      release_display();
      if (own_home) rmSync(home, { recursive: true, force: true });
    },
  };
}

/** The automation address a program was started with (a restarted program inherits it), for `attach_app`. */
export function automation_address(pid) {
  const variables = readFileSync(`/proc/${pid}/environ`, "utf8").split("\0");
  return variables.find((v) => v.startsWith("WEBKIT_INSPECTOR_SERVER="))?.split("=")[1];
}

/**
 * Opens a WebDriver session on a program that is already running with its automation server at `address`
 * (the WEBKIT_INSPECTOR_SERVER it was started with), for instance one that restarted itself.
 * `close()` ends the session and the driver, not the program. Retries until the program listens.
 */
export async function attach_app(address, timeout = 20000) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const started = await start_driver([`--target=${address}`], {});
    try {
      const driver = await new_session(started, {});
      return { driver, close: () => end_driver(driver, started.driver_process) };
    } catch (error) {
      started.driver_process.kill("SIGKILL");
      if (Date.now() > deadline) throw error;
      await new Promise((r) => setTimeout(r, 250));
    }
  }
}

/** Calls a host command from the page and returns {ok, value} or {ok: false, error}. */
export function invoke_from_page(driver, command, args) {
  return driver.executeAsyncScript(
    `const [command, args, done] = arguments;
     window.__KESTO_HOST__.invoke(command, args).then(
       (value) => done({ ok: true, value }),
       (error) => done({ ok: false, error: String(error) }));`,
    command,
    args,
  );
}

const read_body = (driver) => driver.executeScript("return document.body ? document.body.innerText : ''");

/** Waits until the page's body text contains the given text; a failure says what the screen showed instead. */
export async function wait_for_text(driver, text, timeout = 10000) {
  try {
    await driver.wait(async () => (await read_body(driver)).includes(text), timeout);
  } catch (error) {
    if (error.name !== "TimeoutError") throw error;
    const shown = await read_body(driver).then(
      (body) => body.replace(/\s+/g, " ").trim().slice(0, 1500),
      (failure) => `(the page could not be read: ${failure.name} ${failure.message})`,
    );
    throw new Error(`page never showed "${text}" within ${timeout} ms; it showed: ${shown}`);
  }
}

/**
 * Starts the executable directly (no driver); `ended` resolves to its exit code, signal and standard error. It is
 * killed if it has not ended after `timeout` ms.
 */
export function start_executable({ env, timeout = START_UP_BOUND_MS, executable = TEST_EXECUTABLE }) {
  const child = spawn(executable, [], { env: { ...process.env, ...env }, stdio: ["ignore", "pipe", "pipe"] });
  let stderr = "";
  child.stderr.on("data", (chunk) => (stderr += chunk));
  const timer = setTimeout(() => child.kill("SIGKILL"), timeout);
  // "close" comes after the standard error has been read to its end, "exit" may come before.
  const ended = new Promise((resolve_) =>
    child.on("close", (code, signal) => {
      clearTimeout(timer);
      resolve_({ code, signal, stderr });
    }),
  );
  return { pid: child.pid, ended, stderr: () => stderr };
}

/** Runs the executable directly (no driver) and collects its exit code and standard error. */
export function run_executable(options) {
  return start_executable(options).ended;
}
