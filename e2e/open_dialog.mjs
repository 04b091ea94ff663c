// Answers the program's native open and folder dialogs as a person would: a path typed into the location field
// (Ctrl+L), or a folder opened there and every file it lists selected.
import { execFileSync } from "node:child_process";
import { type_text, visible_windows, wait_for_window } from "./save_dialog.mjs";

const xdo = (...args) => execFileSync("xdotool", args, { stdio: "pipe" }).toString();

async function focus_dialog(title) {
  const id = await wait_for_window(() => visible_windows("--name", `^${title}$`)[0], `the "${title}" dialog`);
  // No window manager runs under Xvfb: give the dialog the keyboard focus ourselves; --sync waits until it has it.
  xdo("windowfocus", "--sync", id);
}

async function until_closed(title, timeout = 10000) {
  const deadline = Date.now() + timeout;
  while (visible_windows("--name", `^${title}$`).length > 0) {
    if (Date.now() > deadline) throw new Error(`the "${title}" dialog did not close`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

/** Types into the dialog's location field and presses Return. */
function enter_location(text) {
  xdo("key", "ctrl+l");
  xdo("key", "ctrl+a");
  type_text(text);
  xdo("key", "Return");
}

/** Presses `keys` until the dialog closes: keys that come while the dialog is still busy are taken by it. */
async function press_until_closed(title, keys) {
  const deadline = Date.now() + 10000;
  while (visible_windows("--name", `^${title}$`).length > 0) {
    if (Date.now() > deadline) throw new Error(`the "${title}" dialog did not close`);
    for (const key of keys) xdo("key", key);
    await until_closed(title, 1000).catch(() => undefined);
  }
}

/**
 * Chooses one file, or in a folder dialog one folder, by its path. A Return that the field's completion takes is
 * followed by another.
 */
export async function answer_open_dialog(title, path) {
  await focus_dialog(title);
  enter_location(path);
  await until_closed(title, 1000).catch(() => undefined);
  await press_until_closed(title, ["Return"]);
}

/**
 * Chooses every file the dialog lists in `folder` (its filter applied): opens the folder, whose list then takes the
 * focus, selects all and opens them. Keys that reach the location field before the list shows open the folder again,
 * so selecting and opening repeat until the dialog closes. The files must not all start alike: the location field
 * completes a common start and would open that instead.
 */
export async function answer_open_dialog_with_all_in(title, folder) {
  await focus_dialog(title);
  enter_location(folder.endsWith("/") ? folder : `${folder}/`);
  await press_until_closed(title, ["ctrl+a", "Return"]);
}
