// Answers the program's native open and folder dialogs as a person would: a path typed into the location field
// (Ctrl+L), or a folder opened there and every file it lists selected.
import { execFile, execFileSync } from "node:child_process";
import { join } from "node:path";
import { promisify } from "node:util";
import { type_text, visible_windows, wait_for_window } from "./save_dialog.mjs";

const FILE_LIST_SCRIPT = join(import.meta.dirname, "file_list.py");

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
 * What the dialog's file list shows, read through the accessibility tree of the program `pid` on the session bus
 * `bus`: {names, selected}, names null while there is no list.
 */
async function file_list(pid, bus, title) {
  const { stdout } = await promisify(execFile)("/usr/bin/python3", [FILE_LIST_SCRIPT, String(pid), title], {
    env: { ...process.env, DBUS_SESSION_BUS_ADDRESS: bus },
  });
  return JSON.parse(stdout);
}

/** Asks again until `holds(list)`; a failure names what the list last showed. */
async function until_list(program, title, holds, what, timeout) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const list = await file_list(program.pid, program.bus, title);
    if (holds(list)) return true;
    if (Date.now() > deadline)
      throw new Error(`the "${title}" dialog never ${what}: it showed ${JSON.stringify(list)}`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

const same_names = (names) => (list) =>
  list.names !== null && JSON.stringify([...list.names].sort()) === JSON.stringify([...names].sort());

/**
 * Chooses every file of `folder`, which the dialog must list as exactly `names` (its filter applied): opens the folder,
 * waits until its list shows all of them (the dialog lists a folder a few entries at a time), selects them with Ctrl+A,
 * waits until all are selected, and opens them. `program` is {pid, bus}: the program and the session bus it runs on,
 * whose accessibility tree shows the list. The names must not all start alike: the location field completes a
 * common start and would open that instead.
 */
export async function answer_open_dialog_with_all_in(title, folder, names, program) {
  await focus_dialog(title);
  // A Return that the location field's completion took leaves the folder unopened: the path is entered again. Ctrl+L
  // puts the focus back in the field, so no key reaches a list that is opening meanwhile.
  const listed = same_names(names);
  const listing_deadline = Date.now() + 30000;
  for (;;) {
    enter_location(folder.endsWith("/") ? folder : `${folder}/`);
    const shown = await until_list(program, title, listed, `listed ${names.join(", ")}`, 5000).catch((error) =>
      Date.now() > listing_deadline ? Promise.reject(error) : false,
    );
    if (shown) break;
  }
  // The list takes the focus once it shows the folder; a Ctrl+A that met the location field instead is pressed again.
  const deadline = Date.now() + 20000;
  for (;;) {
    xdo("key", "ctrl+a");
    const all = await until_list(program, title, (list) => list.selected === names.length, "selected them", 1000).catch(
      (error) => (Date.now() > deadline ? Promise.reject(error) : false),
    );
    if (all) break;
  }
  xdo("key", "Return");
  await until_closed(title, 20000);
}
