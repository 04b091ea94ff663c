// @vitest-environment jsdom
import { afterEach, describe, expect, it } from "vitest";
import { act, cleanup, renderHook } from "@testing-library/react";
import { useScreenAction } from "./use_screen_action";

afterEach(cleanup);

function deferred() {
  let resolve!: () => void;
  const promise = new Promise<void>((r) => (resolve = r));
  return { promise, resolve };
}

describe("useScreenAction", () => {
  it("runs one action at a time and is busy only while it runs", async () => {
    const { result } = renderHook(() => useScreenAction());
    const gate = deferred();
    let runs = 0;
    let first!: Promise<boolean>;
    act(() => {
      first = result.current.run("save", async () => {
        runs += 1;
        await gate.promise;
      });
    });
    expect(result.current.running).toBe("save");
    let second!: boolean;
    await act(async () => {
      second = await result.current.run("save", async () => void (runs += 1));
    });
    expect(second).toBe(false);
    await act(async () => {
      gate.resolve();
      expect(await first).toBe(true);
    });
    expect(runs).toBe(1);
    expect(result.current.busy).toBe(false);
  });

  it.each([
    ["a returned text shows as success", async () => "Saved.", { error: null, success: "Saved." }],
    [
      "a failure shows after its lead",
      async () => Promise.reject(new Error("disk full")),
      { error: "Backup failed: disk full", success: null },
    ],
    ["nothing returned shows nothing", async () => undefined, { error: null, success: null }],
  ])("%s and clears the old messages", async (_name, action, shown) => {
    const { result } = renderHook(() => useScreenAction());
    act(() => {
      result.current.setError("old error");
      result.current.setSuccess("old success");
    });
    await act(() => result.current.run("backup", action, { failureLead: "Backup failed: " }).then(() => undefined));
    expect({ error: result.current.error, success: result.current.success }).toEqual(shown);
  });

  it("keeps the earlier messages when asked", async () => {
    const { result } = renderHook(() => useScreenAction());
    act(() => result.current.setError("backup failed"));
    await act(() => result.current.run("clear", async () => "Cleared.", { keepMessages: true }).then(() => undefined));
    expect({ error: result.current.error, success: result.current.success }).toEqual({
      error: "backup failed",
      success: "Cleared.",
    });
  });
});
