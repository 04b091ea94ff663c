// The memory of a program and every process it started (WebKit's web and network processes): by process as
// proportional set size and written pages, and for the whole group as its unique set.
import { closeSync, openSync, readFileSync, readSync } from "node:fs";
import { child_pids } from "../e2e/harness.mjs";

/** The process ids below the given one, children first then theirs. */
export function descendants(pid) {
  return child_pids(pid).flatMap((child) => [child, ...descendants(child)]);
}

/** The program's own processes (`app` as launch_app gives it) and every process below them. */
export const program_family = (app) => app.program_pids().flatMap((pid) => [pid, ...descendants(pid)]);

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

const PAGE_BYTES = 4096;
const PRESENT = 1n << 63n;
const SWAPPED = 1n << 62n;
const FRAME_MASK = (1n << 55n) - 1n;

/** The mappings of a process that hold resident or swapped pages, as [start, end) page numbers. */
function touched_ranges(pid) {
  let smaps = "";
  try {
    smaps = readFileSync(`/proc/${pid}/smaps`, "utf8");
  } catch {
    return [];
  }
  const ranges = [];
  let current = null;
  for (const line of smaps.split("\n")) {
    const range = /^([0-9a-f]+)-([0-9a-f]+) \S+ \S+ \S+ \S+\s*(.*)$/.exec(line);
    if (range) {
      current = {
        start: BigInt(`0x${range[1]}`) / 4096n,
        end: BigInt(`0x${range[2]}`) / 4096n,
        name: range[3] || "[anonymous]",
        used: false,
      };
      ranges.push(current);
    } else if (current && /^(Rss|Swap):\s+[1-9]/.test(line)) current.used = true;
  }
  return ranges.filter((range) => range.used);
}

/**
 * The memory of a group of processes in MB with every page counted once, however many of them map it: the unique
 * set of the group. Unlike PSS it does not move with other programs mapping the same libraries. Reads the page
 * frames from /proc/PID/pagemap, which needs root; swapped-out pages count by their swap slot.
 */
export function unique_set_mb(pids) {
  let pages = 0;
  for (const count of unique_pages_by_mapping(pids).values()) pages += count;
  return (pages * PAGE_BYTES) / 1024 / 1024;
}

/**
 * The unique set of a group of processes split by where each page is mapped ("process: file", or the kind of
 * anonymous memory), in MB; a page mapped in several places counts once, under the first place found. For finding
 * where a program's memory goes beside a floor's.
 */
export function unique_set_by_mapping_mb(pids) {
  const split = new Map();
  for (const [place, count] of unique_pages_by_mapping(pids))
    split.set(place, (split.get(place) ?? 0) + (count * PAGE_BYTES) / 1024 / 1024);
  return split;
}

function unique_pages_by_mapping(pids) {
  const seen = new Set();
  const counts = new Map();
  for (const pid of pids) {
    let descriptor;
    try {
      descriptor = openSync(`/proc/${pid}/pagemap`, "r");
    } catch {
      continue;
    }
    const owner = process_name(pid);
    try {
      for (const { start, end, name } of touched_ranges(pid)) {
        const place = `${owner}: ${name}`;
        let added = 0;
        const CHUNK = 1n << 16n;
        for (let page = start; page < end; page += CHUNK) {
          const count = Number(end - page < CHUNK ? end - page : CHUNK);
          const buffer = Buffer.alloc(count * 8);
          const read = readSync(descriptor, buffer, 0, buffer.length, Number(page * 8n));
          for (let i = 0; i + 8 <= read; i += 8) {
            const entry = buffer.readBigUInt64LE(i);
            let key = null;
            if (entry & PRESENT) {
              const frame = entry & FRAME_MASK;
              if (frame === 0n) throw new Error("page frames are hidden: run as root");
              key = `f${frame}`;
            } else if (entry & SWAPPED) key = `s${entry & FRAME_MASK}`;
            if (key !== null && !seen.has(key)) {
              seen.add(key);
              added++;
            }
          }
        }
        if (added) counts.set(place, (counts.get(place) ?? 0) + added);
      }
    } finally {
      closeSync(descriptor);
    }
  }
  return counts;
}
