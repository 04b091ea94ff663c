// The memory of a program and every process it started (WebKit's web and network processes), as proportional set
// size so pages shared between them count once.
import { readFileSync } from "node:fs";
import { child_pids } from "../e2e/harness.mjs";

/** The process ids below the given one, children first then theirs. */
export function descendants(pid) {
  return child_pids(pid).flatMap((child) => [child, ...descendants(child)]);
}

/**
 * One process's memory in MB (0 once it is gone): `pss`, and `written`: the pages it wrote itself (dirty private
 * pages and their swapped-out part), which is what a leak grows. Clean private pages are left out: a library page
 * becomes private when the last other program mapping it exits, so they move with the rest of the machine.
 */
export function memory_mb(pid) {
  let rollup = "";
  try {
    rollup = readFileSync(`/proc/${pid}/smaps_rollup`, "utf8");
  } catch {
    // gone
  }
  const field = (name) => Number(new RegExp(`^${name}:\\s+(\\d+) kB`, "m").exec(rollup)?.[1] ?? 0) / 1024;
  return { pss: field("Pss"), written: field("Private_Dirty") + field("Swap") };
}

/** One process's proportional set size in MB, or 0 once it is gone. */
export const pss_mb = (pid) => memory_mb(pid).pss;

/** The command name of a process, for telling the program's processes apart. */
export function process_name(pid) {
  try {
    return readFileSync(`/proc/${pid}/comm`, "utf8").trim();
  } catch {
    return "?";
  }
}
