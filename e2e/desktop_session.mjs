// Pieces of a desktop session for end-to-end tests: a private session bus, the program's processes by data
// folder, and its windows on the display.
import { execFileSync, spawn } from "node:child_process";
import { readFileSync, readdirSync, readlinkSync } from "node:fs";
import { createInterface } from "node:readline";
import { START_UP_BOUND_MS, TEST_EXECUTABLE } from "./harness.mjs";

/** Starts a private session bus; resolves to {address, stop()}. */
export function start_session_bus() {
  const daemon = spawn("dbus-daemon", ["--session", "--nofork", "--print-address=1"], {
    stdio: ["ignore", "pipe", "ignore"],
  });
  return new Promise((resolve, reject) => {
    daemon.on("error", reject);
    daemon.on("exit", (code) => reject(new Error(`dbus-daemon ended with ${code}`)));
    createInterface({ input: daemon.stdout }).once("line", (address) =>
      resolve({
        address: address.trim(),
        stop: () => daemon.kill("SIGKILL"),
      }),
    );
  });
}

/** The process ids running the test executable with this XDG data home. */
export function program_processes(data_home) {
  const found = [];
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      if (readlinkSync(`/proc/${entry}/exe`) !== TEST_EXECUTABLE) continue;
      const environment = readFileSync(`/proc/${entry}/environ`, "latin1").split("\0");
      if (environment.includes(`XDG_DATA_HOME=${data_home}`)) found.push(Number(entry));
    } catch {
      // gone meanwhile, or not ours to read
    }
  }
  return found;
}

function xdotool(...args) {
  try {
    return execFileSync("xdotool", args).toString().trim();
  } catch {
    return "";
  }
}

/** The visible windows of a process, as X window ids. */
export function windows_of(pid) {
  return xdotool("search", "--onlyvisible", "--pid", String(pid)).split(/\s+/).filter(Boolean);
}

/** The window that has the keyboard focus, and its title. */
export function focused_window() {
  const id = xdotool("getwindowfocus");
  return { id, name: id ? xdotool("getwindowname", id) : "" };
}

/** Gives the keyboard focus to the root window, so no program's window has it. */
export function focus_nothing() {
  const root = execFileSync("xwininfo", ["-root"])
    .toString()
    .match(/Window id: (0x[0-9a-f]+)/)[1];
  xdotool("windowfocus", String(Number(root)));
}

/**
 * Waits until the started program `run` (see start_executable) shows a window titled exactly `title`; resolves to
 * its X window id. Fails at once with the program's standard error if it ends without showing one.
 */
export async function wait_for_window_of(run, title) {
  let ended = false;
  run.ended.then(() => (ended = true));
  const deadline = Date.now() + START_UP_BOUND_MS;
  for (;;) {
    const [id] = xdotool("search", "--onlyvisible", "--pid", String(run.pid), "--name", `^${title}$`)
      .split(/\s+/)
      .filter(Boolean);
    if (id) return id;
    if (ended) throw new Error(`the program ended without a window titled "${title}":\n${run.stderr()}`);
    if (Date.now() > deadline) throw new Error(`no window titled "${title}" within the start-up bound`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}
