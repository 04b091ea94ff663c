// @vitest-environment jsdom
import { describe, expect, it } from "vitest";
import { cancel_immediate, post_immediate, provide_set_immediate } from "./immediate_task";

const settled = () => new Promise<void>((resolve) => post_immediate(resolve));

describe("immediate tasks", () => {
  it("run each once, in order, after the current task, skipping cancelled ones and surviving one that throws", async () => {
    const ran: string[] = [];
    const errors: string[] = [];
    const on_error = (event: ErrorEvent) => {
      errors.push(String(event.error?.message ?? event.message));
      event.preventDefault();
    };
    window.addEventListener("error", on_error);
    try {
      post_immediate(() => ran.push("a"));
      const cancelled = post_immediate(() => ran.push("cancelled"));
      post_immediate(() => {
        throw new Error("boom");
      });
      post_immediate(() => ran.push("b"));
      cancel_immediate(cancelled);
      expect(ran).toEqual([]);
      await settled();
      expect(ran).toEqual(["a", "b"]);
      expect(errors).toEqual(["boom"]);
    } finally {
      window.removeEventListener("error", on_error);
    }
  });

  it("leave other messages to the window alone and are not run by them", async () => {
    const ran: string[] = [];
    const seen: unknown[] = [];
    const on_message = (event: MessageEvent) => seen.push(event.data);
    window.addEventListener("message", on_message);
    try {
      post_immediate(() => ran.push("task"));
      window.postMessage("someone else's", "*");
      await settled();
      await settled();
      expect(ran).toEqual(["task"]);
      expect(seen).toEqual(["someone else's"]);
    } finally {
      window.removeEventListener("message", on_message);
    }
  });

  it("give setImmediate only to a page without one, passing its arguments", async () => {
    const existing = () => 0;
    const has_one: Record<string, unknown> = { setImmediate: existing };
    provide_set_immediate(has_one);
    expect(has_one.setImmediate).toBe(existing);

    const page: Record<string, unknown> = {};
    provide_set_immediate(page);
    const set = page.setImmediate as (callback: (...args: unknown[]) => void, ...args: unknown[]) => number;
    const clear = page.clearImmediate as (id: number) => void;
    const got: unknown[][] = [];
    set((...args) => got.push(args), 1, "two");
    clear(set(() => got.push(["cleared"])));
    await settled();
    expect(got).toEqual([[1, "two"]]);
  });
});
