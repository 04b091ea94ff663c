// heaptrack attached to a running WebKit web process, to see which code keeps the memory that grows. WebKit's own
// allocator maps its memory itself and heaptrack sees none of it, so the windows are started with `Malloc=1`
// (WebKit's own switch to the system allocator, which heaptrack follows). The web process's sandbox hides /tmp,
// where heaptrack's pipe lives, so the sandbox is off for these runs.
import { spawn } from "node:child_process";
import { mkdirSync } from "node:fs";
import { join } from "node:path";

/** The environment a window profiled by heaptrack is started with. */
export const HEAPTRACK_ENV = { Malloc: "1", WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS: "1" };

/**
 * Attaches heaptrack to `pid`, writing into `folder` as `<name>.<pid>.zst`; `attached` resolves once heaptrack has
 * injected itself. The record is complete when the process ends; `done` resolves then.
 */
export function attach_heaptrack(folder, name, pid) {
  mkdirSync(folder, { recursive: true });
  const output = join(folder, `${name}.${pid}`);
  const tracker = spawn("heaptrack", ["-o", output, "-p", String(pid)], { stdio: ["ignore", "pipe", "pipe"] });
  let said = "";
  const done = new Promise((resolve) => tracker.once("exit", resolve));
  const attached = new Promise((resolve, reject) => {
    const hear = (chunk) => {
      said += chunk.toString();
      if (/injection finished/.test(said)) resolve();
    };
    tracker.stdout.on("data", hear);
    tracker.stderr.on("data", hear);
    tracker.once("exit", (code) => reject(new Error(`heaptrack ended (${code}) before attaching: ${said}`)));
  });
  return { output, attached, done, said: () => said };
}
