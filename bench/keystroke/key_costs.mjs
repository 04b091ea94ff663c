// Where a band of real keys spends its time, for the real-key bench: processor time split by process (the window
// process, WebKit's web and network processes, and the X server), the damage the X server receives (how much of
// the window a key repaints), and, with PERF_DIR set, a `perf record -g` of the screen's processes per band.
import { execFileSync, spawn } from "node:child_process";
import { appendFileSync, mkdirSync, readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { descendants } from "../process_memory.mjs";

/** The name a process runs under (the kernel keeps 15 characters). */
function command_of(pid) {
  try {
    return readFileSync(`/proc/${pid}/comm`, "utf8").trim();
  } catch {
    return null;
  }
}

/** Short names for the processes a key passes through. */
function role_of(command) {
  if (command.startsWith("WebKitWebProces")) return "web";
  if (command.startsWith("WebKitNetworkPr")) return "network";
  if (command === "Xvfb" || command === "Xorg") return "X server";
  if (command.startsWith("WebKitWebDriver")) return "driver";
  return "window";
}

/** The X server of this display: with_xvfb.sh starts it beside this script, as a child of the same shell. */
export function x_server_pid() {
  const pid = descendants(process.ppid).find((child) => command_of(child) === "Xvfb");
  return pid ?? null;
}

/**
 * The processes of an app (the program or a floor window) and their roles; the web process's main thread, where
 * the page's script, style, layout and paint run, is counted on its own too (`part`: not added to the total).
 */
export function processes_of(app) {
  const processes = app
    .program_pids()
    .flatMap((p) => [p, ...descendants(p)])
    .map((pid) => ({ pid, role: role_of(command_of(pid) ?? "") }));
  const web = processes.filter(({ role }) => role === "web");
  return [...processes, ...web.map(({ pid }) => ({ pid, stat: `${pid}/task/${pid}`, role: "web main", part: true }))];
}

/** Processor milliseconds (user and system) a process (or one thread, `stat` "pid/task/tid") has spent so far. */
function cpu_of(stat) {
  try {
    // The fields after the command name; utime and stime are the 14th and 15th of the line, in 10 ms ticks.
    const fields = readFileSync(`/proc/${stat}/stat`, "utf8").split(") ")[1].split(" ");
    return (Number(fields[11]) + Number(fields[12])) * 10;
  } catch {
    return 0;
  }
}

/** Starts counting: returns the call that gives processor milliseconds per role since now. */
export function count_cpu(processes) {
  const stat_of = ({ pid, stat }) => stat ?? String(pid);
  const before = new Map(processes.map((process) => [stat_of(process), cpu_of(stat_of(process))]));
  return () => {
    const spent = {};
    for (const process of processes) {
      const { role } = process;
      spent[role] = (spent[role] ?? 0) + cpu_of(stat_of(process)) - before.get(stat_of(process));
    }
    return spent;
  };
}

/**
 * Records the damage rectangles the X server receives for `window` until stopped; the summary gives the frames
 * (bursts less than 4 ms apart) and the damaged pixels per key.
 */
export function trace_damage(x_probe, window, seconds) {
  const probe = spawn(x_probe, ["trace", window, String(seconds)]);
  let output = "";
  probe.stdout.on("data", (chunk) => (output += chunk));
  const exited = new Promise((resolve) => probe.once("exit", resolve));
  return async (keys) => {
    if (probe.exitCode === null && probe.signalCode === null) probe.kill("SIGTERM");
    await exited;
    if (process.env.DAMAGE_LOG) appendFileSync(process.env.DAMAGE_LOG, `${window}\n${output}`);
    const rects = output
      .trim()
      .split("\n")
      .filter(Boolean)
      .map((line) => line.split(" ").map(Number));
    let frames = 0;
    let last = -Infinity;
    let pixels = 0;
    let widest = 0;
    for (const [at, , , w, h] of rects) {
      if (at - last >= 4) frames++;
      last = at;
      pixels += w * h;
      widest = Math.max(widest, w * h);
    }
    return { frames_per_key: frames / keys, pixels_per_key: pixels / keys, widest };
  };
}

/**
 * With PERF_DIR set, records call graphs of the screen's processes into PERF_DIR/`name`.<role>.<pid>.data until
 * stopped; PERF_ARGS replaces the recording options (default "-g -F 2000").
 */
export function record_perf(processes, name) {
  const folder = process.env.PERF_DIR;
  if (!folder) return async () => {};
  mkdirSync(folder, { recursive: true });
  const runs = processes
    .filter(({ role, part }) => role !== "driver" && !part)
    .map(({ pid, role }) =>
      spawn(
        "perf",
        [
          "record",
          ...(process.env.PERF_ARGS ?? "-g -F 2000").split(" ").filter(Boolean),
          "-p",
          String(pid),
          "-o",
          join(folder, `${name}.${role}.${pid}.data`),
        ],
        { stdio: "ignore" },
      ),
    );
  return async () => {
    await Promise.all(
      runs.map(
        (run) =>
          new Promise((resolve) => {
            if (run.exitCode !== null) return resolve();
            run.once("exit", resolve);
            run.kill("SIGINT");
          }),
      ),
    );
  };
}

/** Processor milliseconds each thread of `pid` has spent so far, by thread id, with the thread's name. */
function threads_of(pid) {
  const threads = new Map();
  let ids = [];
  try {
    ids = readdirSync(`/proc/${pid}/task`);
  } catch {
    return threads;
  }
  for (const tid of ids) {
    const name = tid === String(pid) ? "main" : (command_of(`${pid}/task/${tid}`) ?? "?");
    threads.set(tid, { name, ms: cpu_of(`${pid}/task/${tid}`) });
  }
  return threads;
}

/**
 * Starts counting the threads of the web processes among `processes`: returns the call that gives processor
 * milliseconds per thread name since now (threads of one name added up; a thread started since counts whole).
 */
export function count_web_threads(processes) {
  const webs = processes.filter(({ role, part }) => role === "web" && !part).map(({ pid }) => pid);
  const before = new Map(webs.map((pid) => [pid, threads_of(pid)]));
  return () => {
    const spent = {};
    for (const pid of webs) {
      for (const [tid, { name, ms }] of threads_of(pid)) {
        spent[name] = (spent[name] ?? 0) + ms - (before.get(pid).get(tid)?.ms ?? 0);
      }
    }
    return spent;
  };
}

/** The figures of `spent` per key, largest first, as one line; `least` leaves out the smaller ones. */
export function cpu_line(spent, keys, least = 0) {
  return Object.entries(spent)
    .filter(([role, ms]) => role !== "driver" && ms / keys >= least)
    .sort((a, b) => b[1] - a[1])
    .map(([role, ms]) => `${role} ${(ms / keys).toFixed(1)}`)
    .join(", ");
}

export const load_average = () => execFileSync("uptime").toString().split("load average:")[1].trim();

/**
 * Installed in a window before a band (KEY_TIMELINE=1): times, on the page's own thread, the key's events from the
 * first handler to the last, each task posted as a window message (React's scheduler and the after-paint tasks run
 * there) from its first listener to its last, and each of the next three frames after a key from its animation
 * callbacks to the task posted from them, which runs once the frame's style, layout and paint are done.
 */
export const TIMELINE = `
  if (window.__key_timeline) { window.__key_timeline.reset(); return; }
  const now = () => performance.now();
  const line = { events: 0, tasks: 0, frames: 0, frame_count: 0, boxes: 0, box_count: 0, styles: 0,
    reset() { this.events = this.tasks = this.frames = this.frame_count = this.boxes = this.box_count = this.styles = this.down = this.up = 0; } };
  window.__key_timeline = line;
  // A box read after a change makes the engine lay out then and there, inside the script that reads it.
  const box_of = Element.prototype.getBoundingClientRect;
  Element.prototype.getBoundingClientRect = function () {
    // The style alone first (a colour needs no layout), so the two show apart.
    const style_start = now();
    getComputedStyle(this).color;
    line.styles += now() - style_start;
    const start = now();
    const box = box_of.call(this);
    line.boxes += now() - start;
    line.box_count++;
    return box;
  };
  // The calls a key's script makes that may make the engine lay out or walk the whole text, each timed apart.
  line.calls = {};
  const timed_call = (owner, name, getter) => {
    const descriptor = Object.getOwnPropertyDescriptor(owner, name);
    const original = getter ? descriptor.get : descriptor.value;
    const wrapped = function (...args) {
      const start = now();
      try {
        return original.apply(this, args);
      } finally {
        const call = (line.calls[name] ??= { ms: 0, count: 0 });
        call.ms += now() - start;
        call.count++;
      }
    };
    Object.defineProperty(owner, name, getter ? { ...descriptor, get: wrapped } : { ...descriptor, value: wrapped });
  };
  timed_call(Document.prototype, "execCommand", false);
  timed_call(HTMLTextAreaElement.prototype, "setSelectionRange", false);
  timed_call(HTMLTextAreaElement.prototype, "setRangeText", false);
  for (const name of ["value", "selectionStart", "selectionEnd"]) timed_call(HTMLTextAreaElement.prototype, name, true);
  for (const name of ["scrollHeight", "clientHeight", "scrollTop"]) timed_call(Element.prototype, name, true);
  const reset_line = line.reset;
  line.reset = function () { reset_line.call(this); this.calls = {}; };
  // Each key event's script split at the box: the listeners on the way down (the document's, React's root capture),
  // and those on the way up (React's root: its plugins and the box's change handler, and what that sets off).
  line.down = 0;
  line.up = 0;
  const EVENT_TYPES = ["keydown", "keypress", "beforeinput", "input", "keyup"];
  const boxes = new WeakSet();
  for (const type of EVENT_TYPES) {
    let start = 0;
    let at_box = 0;
    window.addEventListener(type, (event) => {
      start = now();
      at_box = 0;
      const box = event.target;
      if (box instanceof HTMLTextAreaElement && !boxes.has(box)) {
        boxes.add(box);
        for (const each of EVENT_TYPES) box.addEventListener(each, () => { window.__key_timeline.mark_box(); });
      }
    }, true);
    line["mark_" + type] = () => { at_box = now(); line.down += at_box - start; };
    window.addEventListener(type, () => {
      const end = now();
      line.events += end - start;
      if (at_box) line.up += end - at_box;
    });
  }
  let current_type = "";
  for (const type of EVENT_TYPES) window.addEventListener(type, () => { current_type = type; }, true);
  line.mark_box = () => line["mark_" + current_type]?.();
  const token = "key-timeline-" + Math.random();
  let frame_start = 0;
  let tasks_at_frame = 0;
  window.addEventListener("message", (event) => {
    if (event.data !== token) return;
    // Less the page's tasks that ran between (posted from its own animation callbacks, before this one's).
    line.frames += now() - frame_start - (line.tasks - tasks_at_frame);
    line.frame_count++;
  });
  // The page's own posted tasks stop the message's other listeners as they start; a microtask queued then runs as
  // the task's listener returns.
  const stop = Event.prototype.stopImmediatePropagation;
  Event.prototype.stopImmediatePropagation = function () {
    if (this.type === "message") {
      const start = now();
      // Twice: a render the task queued as a microtask of its own runs between the two.
      queueMicrotask(() => queueMicrotask(() => { line.tasks += now() - start; }));
    }
    return stop.call(this);
  };
  let frames_left = 0;
  const frame = () => {
    frame_start = now();
    tasks_at_frame = line.tasks;
    window.postMessage(token, "*");
    if (--frames_left > 0) requestAnimationFrame(frame);
  };
  window.addEventListener("keydown", () => {
    if (frames_left === 0) requestAnimationFrame(frame);
    frames_left = 3;
  }, true);`;

/** The timeline's totals per key, as one line. */
export function timeline_line(totals, keys) {
  if (!totals) return "";
  const per_key = (ms) => (ms / keys).toFixed(2);
  const calls = Object.entries(totals.calls ?? {})
    .sort((a, b) => b[1].ms - a[1].ms)
    .map(([name, { ms, count }]) => `${name} ${per_key(ms)} (${(count / keys).toFixed(1)})`)
    .join(", ");
  return `calls ms a key (calls a key): ${calls || "none"}; script in key events ${per_key(totals.events)} (above the box: down ${per_key(totals.down ?? 0)}, up ${per_key(totals.up ?? 0)}), in posted tasks ${per_key(totals.tasks)} (of them in ${(totals.box_count / keys).toFixed(1)} box reads: style ${per_key(totals.styles)}, layout ${per_key(totals.boxes)}), rendering ${per_key(totals.frames)} ms a key (${(totals.frame_count / keys).toFixed(1)} frames timed)`;
}
