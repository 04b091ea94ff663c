// What a heaptrack record (from HEAPTRACK=folder) says the web process still held when the run ended, by where it
// was allocated: WebKit ships without symbols, so the split goes by the shape of each stack. node heap_summary.mjs
// RECORD.zst [...]; TOP=n also lists the n stacks holding most, with their call counts (one a key shows as about
// the number of keys pressed).
import { execFileSync } from "node:child_process";

const TOP = Number(process.env.TOP ?? 0);

/** Every stack that still held memory at the end: { kb, calls, frames: [{ name, library }] }, largest first. */
function held_stacks(record) {
  const text = execFileSync(
    "heaptrack_print",
    [
      "-f",
      record,
      "--print-leaks",
      "1",
      "--print-peaks",
      "0",
      "--print-allocators",
      "0",
      "--print-temporary",
      "0",
      "-n",
      "1",
      "-s",
      "1000000",
    ],
    { maxBuffer: 1 << 30, stdio: ["ignore", "pipe", "ignore"] },
  ).toString();
  const blocks = text.split(/\n(?=\S[^\n]*leaked over)/).slice(2);
  const unit = { "": 1 / 1024, K: 1, M: 1024, G: 1024 * 1024 };
  return blocks.flatMap((block) => {
    const lines = block.trim().split("\n");
    const head = /^([\d.]+)([KMG]?)B? leaked over (\d+) calls/.exec(lines[0]);
    if (!head) return [];
    const frames = [];
    for (const line of lines.slice(1).map((l) => l.trim())) {
      if (line.startsWith("in ")) {
        if (frames.length) frames.at(-1).library = line.slice(3).split("/").at(-1);
      } else if (!line.startsWith("at ")) frames.push({ name: line, library: "" });
    }
    return [{ kb: Number(head[1]) * unit[head[2]], calls: Number(head[3]), frames }];
  });
}

/** Where a stack comes from: a background thread of the script engine, the page's thread, or elsewhere. */
function origin({ frames }) {
  const names = frames.map((f) => f.name);
  if (names.some((n) => n.startsWith("start_thread"))) {
    const engine_only = frames.every((f) => /^(libjavascriptcore|libc\.)/.test(f.library) || !f.library);
    return engine_only ? "script engine's threads (compilers, collector)" : "other threads";
  }
  if (frames.some((f) => f.library === "??" || (f.name.startsWith("0x") && !f.library))) {
    return "page's thread, called from script";
  }
  if (names.includes("g_main_context_dispatch")) return "page's thread, from the event loop";
  return "unwound no further";
}

for (const record of process.argv.slice(2)) {
  const stacks = held_stacks(record);
  const by_origin = new Map();
  for (const stack of stacks) {
    const entry = by_origin.get(origin(stack)) ?? { kb: 0, calls: 0 };
    entry.kb += stack.kb;
    entry.calls += stack.calls;
    by_origin.set(origin(stack), entry);
  }
  const total = stacks.reduce((sum, s) => sum + s.kb, 0);
  console.log(`${record}: ${(total / 1024).toFixed(2)} MB held at the end`);
  for (const [name, { kb, calls }] of [...by_origin].sort((a, b) => b[1].kb - a[1].kb)) {
    console.log(`  ${name.padEnd(48)} ${(kb / 1024).toFixed(2).padStart(6)} MB over ${calls} allocations`);
  }
  for (const stack of stacks.slice(0, TOP)) {
    const shown = stack.frames.slice(0, 6).map((f) => `${f.name.slice(0, 40)}@${f.library.split(".so")[0]}`);
    console.log(
      `    ${stack.kb.toFixed(0).padStart(6)} KB ${String(stack.calls).padStart(6)} calls: ${shown.join(" < ")}`,
    );
  }
}
