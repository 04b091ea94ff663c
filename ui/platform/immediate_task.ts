/**
 * Runs a task as soon as the page's thread is free, without a trip out of the web process. WebKit routes every
 * `MessageChannel` message through its network process (a round trip of about 3 ms here, and a wake-up of that
 * process); React's scheduler uses one for every update unless the page has `setImmediate`. A message the window
 * posts to itself stays inside the web process and is as prompt.
 */
type Task = () => void;

const TOKEN = `kesto-immediate-task:${Math.random().toString(36).slice(2)}`;
const queue = new Map<number, Task>();
let last_id = 0;
let listening = false;

function run_next(event: MessageEvent) {
  if (event.data !== TOKEN) return;
  event.stopImmediatePropagation();
  // One task per message, so one that throws leaves the rest to their own messages.
  const next = queue.entries().next();
  if (next.done) return;
  const [id, task] = next.value;
  queue.delete(id);
  task();
}

/** Queues `task` to run in a task of its own after the current one; returns its id for `cancel_immediate`. */
export function post_immediate(task: Task): number {
  if (!listening) {
    window.addEventListener("message", run_next);
    listening = true;
  }
  const id = ++last_id;
  queue.set(id, task);
  window.postMessage(TOKEN, "*");
  return id;
}

export function cancel_immediate(id: number): void {
  queue.delete(id);
}

/**
 * Gives the page `setImmediate` where it has none, so React's scheduler, which looks for it when it loads, takes
 * it over a `MessageChannel`. Must run before React loads.
 */
export function provide_set_immediate(scope: Record<string, unknown> = globalThis as Record<string, unknown>) {
  if (typeof scope.setImmediate === "function" || typeof window === "undefined") return;
  scope.setImmediate = (callback: (...args: unknown[]) => void, ...args: unknown[]) =>
    post_immediate(() => callback(...args));
  scope.clearImmediate = (id: number) => cancel_immediate(id);
}
