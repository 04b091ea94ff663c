// Answers the program's native save dialog as a person would.
import { execFileSync } from "node:child_process";

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const xdo = (...args) => execFileSync("xdotool", args, { stdio: "pipe" });

/** Waits for the "Save File" window and gives it the keyboard focus. */
async function focus_save_dialog() {
  const deadline = Date.now() + 10000;
  let window_id = "";
  while (Date.now() < deadline && !window_id) {
    try {
      window_id = xdo("search", "--name", "Save File").toString().trim().split("\n")[0];
    } catch {
      await sleep(100);
    }
  }
  if (!window_id) throw new Error("the save dialog never opened");
  // No window manager runs under Xvfb: give the dialog the keyboard focus ourselves.
  xdo("windowfocus", "--sync", window_id);
  await sleep(300);
}

/** The untitled window of the dialog's question whether to replace the file, once it shows. */
async function replace_question(deadline) {
  while (Date.now() < deadline) {
    let ids = [];
    try {
      ids = xdo("search", "--onlyvisible", "--name", "^$").toString().trim().split("\n");
    } catch {
      // none yet
    }
    for (const id of ids) {
      const { WIDTH, HEIGHT } = Object.fromEntries(
        xdo("getwindowgeometry", "--shell", id)
          .toString()
          .trim()
          .split("\n")
          .map((line) => line.split("=")),
      );
      // Not the 1×1 helper windows, not the screen's root.
      if (Number(WIDTH) > 100 && Number(WIDTH) < 1000 && Number(HEIGHT) > 50) return id;
    }
    await sleep(100);
  }
  throw new Error("the dialog never asked whether to replace the file");
}

/**
 * Waits for the "Save File" window, selects its name field, types the path and presses Return; with `replace`,
 * answers the dialog's question about an existing file with "Replace".
 */
export async function answer_save_dialog(path, { replace = false } = {}) {
  await focus_save_dialog();
  xdo("key", "ctrl+a");
  xdo("type", "--delay", "5", path);
  await sleep(200);
  xdo("key", "Return");
  if (!replace) return;
  const question = await replace_question(Date.now() + 10000);
  xdo("windowfocus", "--sync", question);
  await sleep(300);
  xdo("key", "alt+r");
}

/** Waits for the "Save File" window and closes it with Escape, as a person who changed their mind. */
export async function cancel_save_dialog() {
  await focus_save_dialog();
  xdo("key", "Escape");
}
