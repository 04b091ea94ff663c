// The statements of two saves of one session must never interleave at the host: an autosave's look-up and insert
// could otherwise both insert, and a late progress save could turn a submitted session back to "In Progress".

interface Waiter {
  resolve(): void;
  reject(failure: unknown): void;
}

interface QueuedWrite {
  write: () => Promise<void>;
  /** A newer write of the same kind takes this one's place while it still waits. */
  newest_only: boolean;
  waiters: Waiter[];
}

interface SessionLane {
  running: boolean;
  waiting: QueuedWrite[];
}

const lanes = new Map<number, SessionLane>();

function start_next(session_id: number, lane: SessionLane) {
  const next = lane.waiting.shift();
  if (!next) {
    lane.running = false;
    lanes.delete(session_id);
    return;
  }
  lane.running = true;
  next
    .write()
    .then(
      () => next.waiters.forEach((waiter) => waiter.resolve()),
      (failure: unknown) => next.waiters.forEach((waiter) => waiter.reject(failure)),
    )
    .finally(() => start_next(session_id, lane));
}

/**
 * Runs one write of a session after the session's earlier writes have ended. With `newest_only`, a write of that kind
 * still waiting is replaced by this one (the caller of the replaced one is answered with this one's outcome), so at
 * most one waits and it carries the newest data.
 */
export function queue_session_write(
  session_id: number,
  write: () => Promise<void>,
  { newest_only = false }: { newest_only?: boolean } = {},
): Promise<void> {
  return new Promise<void>((resolve, reject) => {
    let lane = lanes.get(session_id);
    if (!lane) {
      lane = { running: false, waiting: [] };
      lanes.set(session_id, lane);
    }
    const replaced = newest_only ? lane.waiting.find((queued) => queued.newest_only) : undefined;
    if (replaced) {
      replaced.write = write;
      replaced.waiters.push({ resolve, reject });
    } else {
      lane.waiting.push({ write, newest_only, waiters: [{ resolve, reject }] });
    }
    if (!lane.running) start_next(session_id, lane);
  });
}
