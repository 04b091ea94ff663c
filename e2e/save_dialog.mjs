// Answers the program's native save dialog as a person would.
//
// Every key goes to the dialog through keys the keyboard map already has: printable ASCII as typed, every other
// character through GTK's own Unicode entry (Ctrl+Shift+U, its hexadecimal code, space). Typing a character outside
// the map would change the map for a moment, and a dialog that reads the key before the change has reached it drops
// the character. Key events reach the dialog in order, so nothing after needs a pause.
import { execFileSync } from "node:child_process";

const xdo = (...args) => execFileSync("xdotool", args, { stdio: "pipe" }).toString();

const PLAIN = /^[\x20-\x7e]$/;

/** Types the text into the focused window without changing the keyboard map. */
export function type_text(text) {
  let plain = "";
  const flush = () => {
    if (plain) xdo("type", "--delay", "5", plain);
    plain = "";
  };
  for (const character of text) {
    if (PLAIN.test(character)) {
      plain += character;
      continue;
    }
    flush();
    xdo("key", "ctrl+shift+u");
    xdo("type", character.codePointAt(0).toString(16));
    xdo("key", "space");
  }
  flush();
}

/** Polls until `find` answers a window id (or gives up), without blocking the test's own events. A loaded machine can
 * take well over ten seconds to build a large export before its dialog shows. */
export async function wait_for_window(find, what, timeout = 30000) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const id = find();
    if (id) return id;
    if (Date.now() > deadline) throw new Error(`${what} never opened`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

export function visible_windows(...search) {
  try {
    return xdo("search", "--onlyvisible", ...search)
      .trim()
      .split("\n")
      .filter(Boolean);
  } catch {
    return []; // none
  }
}

/** Waits for the "Save File" window to show and gives it the keyboard focus. */
async function focus_save_dialog() {
  const id = await wait_for_window(() => visible_windows("--name", "Save File")[0], "the save dialog");
  // No window manager runs under Xvfb: give the dialog the keyboard focus ourselves; --sync waits until it has it.
  xdo("windowfocus", "--sync", id);
}

/** The untitled window of the dialog's question whether to replace the file, once it shows. */
function replace_question() {
  for (const id of visible_windows("--name", "^$")) {
    const { WIDTH, HEIGHT } = Object.fromEntries(
      xdo("getwindowgeometry", "--shell", id)
        .trim()
        .split("\n")
        .map((line) => line.split("=")),
    );
    // Not the 1×1 helper windows, not the screen's root.
    if (Number(WIDTH) > 100 && Number(WIDTH) < 1000 && Number(HEIGHT) > 50) return id;
  }
  return null;
}

/**
 * Waits for the "Save File" window, selects its name field, types the path and presses Return; with `replace`,
 * answers the dialog's question about an existing file with "Replace".
 */
export async function answer_save_dialog(path, { replace = false } = {}) {
  await focus_save_dialog();
  xdo("key", "ctrl+a");
  type_text(path);
  xdo("key", "Return");
  if (!replace) return;
  const question = await wait_for_window(replace_question, "the question whether to replace the file");
  xdo("windowfocus", "--sync", question);
  xdo("key", "alt+r");
}

/** Waits for the "Save File" window and closes it with Escape, as a person who changed their mind. */
export async function cancel_save_dialog() {
  await focus_save_dialog();
  xdo("key", "Escape");
}
