import { describe, expect, it } from "vitest";
import { queue_session_write } from "./session_write_queue";

/** A write that ends when the test says so, logging when it starts. */
function controlled_write(log: string[], name: string) {
  let finish!: (failure?: unknown) => void;
  const ended = new Promise<void>((resolve, reject) => {
    finish = (failure) => (failure === undefined ? resolve() : reject(failure));
  });
  return {
    write: () => {
      log.push(name);
      return ended;
    },
    finish,
  };
}

const settle = (promise: Promise<void>) =>
  promise.then(
    () => "done",
    (failure: unknown) => `failed: ${failure}`,
  );
const tick = () => new Promise((resolve) => setTimeout(resolve, 0));

describe("queue_session_write", () => {
  it("runs a session's writes one after another; the newest waiting save replaces the one before it", async () => {
    const log: string[] = [];
    const first = controlled_write(log, "save 1");
    const progress = controlled_write(log, "progress");
    const second = controlled_write(log, "save 2");
    const third = controlled_write(log, "save 3");
    const outcomes = [
      settle(queue_session_write(1, first.write, { newest_only: true })),
      settle(queue_session_write(1, second.write, { newest_only: true })),
      settle(queue_session_write(1, progress.write)),
      settle(queue_session_write(1, third.write, { newest_only: true })),
    ];
    await tick();
    expect(log).toEqual(["save 1"]);
    first.finish(new Error("disk is full"));
    await tick();
    // The newest save took the waiting save's place, ahead of the progress save queued after it.
    expect(log).toEqual(["save 1", "save 3"]);
    third.finish();
    await tick();
    expect(log).toEqual(["save 1", "save 3", "progress"]);
    progress.finish();
    expect(await Promise.all(outcomes)).toEqual(["failed: Error: disk is full", "done", "done", "done"]);
  });

  it("does not hold one session's writes behind another's", async () => {
    const log: string[] = [];
    const slow = controlled_write(log, "session 1");
    const quick = controlled_write(log, "session 2");
    const outcome = settle(queue_session_write(1, slow.write));
    void queue_session_write(2, quick.write);
    await tick();
    expect(log).toEqual(["session 1", "session 2"]);
    slow.finish();
    quick.finish();
    expect(await outcome).toBe("done");
  });
});
