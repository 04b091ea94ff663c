import { post_immediate } from "@/platform/immediate_task";

type Task = () => void;

const after_frame = new Set<Task>();

function post_after_frame(task: Task) {
  if (after_frame.size === 0) {
    post_immediate(() => {
      const tasks = [...after_frame];
      after_frame.clear();
      for (const run of tasks) run();
    });
  }
  after_frame.add(task);
}

const draws_frames = () => typeof requestAnimationFrame === "function";

/**
 * Runs `task` once the next frame has been painted: a frame's callbacks run just before its paint, and a task
 * posted from one runs after it. Returns the call that cancels it.
 */
export function after_next_paint(task: Task): () => void {
  let cancelled = false;
  const run = () => {
    if (!cancelled) task();
  };
  if (draws_frames()) {
    const frame = requestAnimationFrame(() => post_after_frame(run));
    return () => {
      cancelled = true;
      cancelAnimationFrame(frame);
    };
  }
  // Test DOMs draw no frames.
  const timer = setTimeout(run, 0);
  return () => {
    cancelled = true;
    clearTimeout(timer);
  };
}
