// Real key presses through the X server (XTest), to the program's window, as a person's keyboard sends them.
import { execFileSync } from "node:child_process";

const xdotool = (...args) => execFileSync("xdotool", args, { stdio: "pipe" }).toString().trim();

/** Gives the program's window the keyboard: no window manager runs under Xvfb to do it. */
function focus_program_window() {
  const [window_id] = xdotool("search", "--name", "^Kesto Typing Tool$").split("\n");
  xdotool("windowfocus", "--sync", window_id);
}

/** Presses and releases each key or chord (xdotool names: "k", "shift+ISO_Level3_Shift+x", "ctrl+v"). */
export function press_x_keys(...keys) {
  focus_program_window();
  xdotool("key", "--clearmodifiers", ...keys);
}

/** Holds a key down, so the X server repeats it, until `release_x_key`. */
export function hold_x_key(key) {
  focus_program_window();
  xdotool("keydown", key);
}

export const release_x_key = (key) => xdotool("keyup", key);
