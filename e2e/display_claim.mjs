// Save dialogs, windows and keys are found on the X display by name, not by program: two test processes running
// programs on one display at once would answer each other's dialogs (node --test runs several files at a time
// unless told otherwise). A test process claims its display while any of its programs runs, and a second process
// that finds the claim of a live one stops at once with a message that says so.
import { mkdirSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

/** Where the claims on a display are kept: one empty file per claiming process, named by its id. */
export const claims_folder = (display = process.env.DISPLAY ?? "none") =>
  join(tmpdir(), "kesto-e2e-displays", display.replace(/[^\w.]/g, "_"));

function alive(pid) {
  try {
    process.kill(pid, 0);
    return true;
  } catch (error) {
    return error.code === "EPERM";
  }
}

let programs = 0;

/** Claims the display for this process's programs; returns the call that gives the claim back. */
export function claim_display() {
  const folder = claims_folder();
  const own = join(folder, String(process.pid));
  mkdirSync(folder, { recursive: true });
  // Written before looking, so of two processes claiming at the same moment at least one sees the other.
  writeFileSync(own, "");
  programs++;
  const release = () => {
    if (--programs === 0) rmSync(own, { force: true });
  };
  for (const name of readdirSync(folder)) {
    const pid = Number(name);
    if (pid === process.pid || !Number.isInteger(pid)) continue;
    if (!alive(pid)) {
      rmSync(join(folder, name), { force: true });
      continue;
    }
    release();
    throw new Error(
      `another test process (${pid}) runs a program on display ${process.env.DISPLAY}; their save dialogs and ` +
        "windows would be mixed up: run the files one at a time (e2e/run.sh does) or each on its own display",
    );
  }
  return release;
}
