// Reads the JavaScript engine's own log of its collections (JSC_logGC=1 in the program's environment): how much a
// heap held before and after each collection, so a growth can be told apart as garbage waiting for a collection or
// objects still kept after a full one. The page's heap is the one that collects most; the window process has one too.

const START = /GC<(\w+)>: START M (\d+)kb => (\w+)Collection/;
const END = /GC<(\w+)>: M .*=> (\d+)kb, p=/;

/** The collections logged in `text` by heap: Map of heap -> [{ kind: "Full" | "Eden", before_kb, after_kb }]. */
export function collections(text) {
  const heaps = new Map();
  const open = new Map();
  for (const line of text.split("\n")) {
    const start = START.exec(line);
    if (start) open.set(start[1], { kind: start[3], before_kb: Number(start[2]) });
    const end = END.exec(line);
    if (end && open.has(end[1])) {
      if (!heaps.has(end[1])) heaps.set(end[1], []);
      heaps.get(end[1]).push({ ...open.get(end[1]), after_kb: Number(end[2]) });
      open.delete(end[1]);
    }
  }
  return heaps;
}

/** The heap that collected most: the page's. */
export function busiest(heaps) {
  return [...heaps.values()].sort((a, b) => b.length - a.length)[0] ?? [];
}

/** One line on the collections since `from` (an index into the list): counts, and the heap after the last full one. */
export function collections_line(list, from) {
  const since = list.slice(from);
  const full = since.filter((c) => c.kind === "Full");
  const freed = since.reduce((sum, c) => sum + Math.max(0, c.before_kb - c.after_kb), 0);
  const last_full = list.findLast((c) => c.kind === "Full");
  const peak = since.reduce((most, c) => Math.max(most, c.before_kb), 0);
  return (
    `${full.length} full and ${since.length - full.length} eden collections freeing ${(freed / 1024).toFixed(1)} MB, ` +
    `peak heap ${(peak / 1024).toFixed(1)} MB; heap after the last full one ` +
    `${last_full ? (last_full.after_kb / 1024).toFixed(1) : "?"} MB`
  );
}
