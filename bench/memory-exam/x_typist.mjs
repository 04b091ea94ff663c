// Key presses through the X server (XTest, by bench/x_probe), as a typist's keyboard sends them: no WebDriver command, and
// none of the script a driver runs in the page for each key. Each window typed into sits on an X display of its own,
// so each keeps the keyboard without a window manager and without focus moving between them.
import { execFileSync, spawn } from "node:child_process";
import { createInterface } from "node:readline";
import { fileURLToPath } from "node:url";
import { Key } from "selenium-webdriver";
import { window_of } from "../program_window.mjs";

const X_PROBE = fileURLToPath(new URL("../../build/bench/x_probe", import.meta.url));

/** Starts a private Xvfb; gives its DISPLAY value and the call that ends it. */
export async function start_display() {
  const server = spawn("Xvfb", ["-displayfd", "1", "-screen", "0", "1920x1080x24", "-ac", "-nolisten", "tcp"], {
    stdio: ["ignore", "pipe", "ignore"],
  });
  const number = await new Promise((resolve, reject) => {
    let text = "";
    server.stdout.on("data", (chunk) => {
      text += chunk.toString();
      if (text.includes("\n")) resolve(text.trim());
    });
    server.once("exit", (code) => reject(new Error(`Xvfb ended (${code}) before it gave its display`)));
  });
  return { display: `:${number}`, stop: () => server.kill() };
}

/**
 * A typist for the window of `pids` on `display`, whose typing box already has the page's focus: gives that window
 * the keyboard, then `press(key)` sends one character (or Key.BACK_SPACE) through one long-running x_probe and
 * resolves once the window has painted after it (or half a second passed). `stop()` ends the probe.
 */
export function x_typist(display, pids) {
  const env = { ...process.env, DISPLAY: display };
  const window = window_of(pids, display);
  execFileSync("xdotool", ["windowfocus", "--sync", window], { env, stdio: "pipe" });
  const probe = spawn(X_PROBE, ["keys", window, "0", "0", "10000", "10000"], {
    env,
    stdio: ["pipe", "pipe", "inherit"],
  });
  const answers = createInterface({ input: probe.stdout });
  const waiting = [];
  answers.on("line", () => waiting.shift()?.());
  return {
    press(key) {
      return new Promise((resolve) => {
        waiting.push(resolve);
        probe.stdin.write(`${key === Key.BACK_SPACE ? "BackSpace" : key}\n`);
      });
    },
    stop: () => probe.kill(),
  };
}
