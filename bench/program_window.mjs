// The program's window on the X display, for probes that send it real keys or watch its frames.
import { execFileSync } from "node:child_process";

/** The first visible window of one of `pids` on `display` (this process's own by default), as an X window id. */
export function window_of(pids, display = process.env.DISPLAY) {
  for (const pid of pids) {
    try {
      const found = execFileSync("xdotool", ["search", "--onlyvisible", "--pid", String(pid)], {
        env: { ...process.env, DISPLAY: display },
        stdio: "pipe",
      })
        .toString()
        .trim();
      if (found) return found.split("\n")[0];
    } catch {
      // no window of this process
    }
  }
  throw new Error(`no window of ${pids.join(", ")} on ${display}`);
}
