import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { HostBridge } from "./host";
import { start_test_host, type TestHost } from "@/testing/test_host";

// Each test gets fresh module state (the held load) and a fresh host.
let host: TestHost;
let db_module: typeof import("./database");

beforeEach(async () => {
  vi.resetModules();
  host = start_test_host();
  globalThis.__KESTO_HOST__ = host;
  db_module = await import("./database");
});
afterEach(() => host.stop());

/** Wraps the real host to count the commands the page sends, optionally failing the first loads. */
function counting_bridge(fail_loads = 0): HostBridge & { loads: number; calls: unknown[] } {
  const bridge = {
    loads: 0,
    calls: [] as unknown[],
    invoke(command: string, args?: unknown) {
      bridge.calls.push([command, args]);
      if (command === "plugin:sql|load" && bridge.loads++ < fail_loads) return Promise.reject("disk on fire");
      return host.invoke(command, args);
    },
  };
  return bridge;
}

describe("get_database", () => {
  it("shares one load between callers that ask before it answers", async () => {
    const bridge = counting_bridge();
    globalThis.__KESTO_HOST__ = bridge;
    const [a, b] = await Promise.all([db_module.get_database(), db_module.get_database()]);
    expect(a).toBe(b);
    expect(bridge.loads).toBe(1);
    expect(a.id).toBe(db_module.DATABASE_URL);
  });

  it("forgets a failed load so the next call loads again", async () => {
    const bridge = counting_bridge(1);
    globalThis.__KESTO_HOST__ = bridge;
    await expect(db_module.get_database()).rejects.toBe("disk on fire");
    await expect(db_module.get_database()).resolves.toMatchObject({ id: "sqlite:typingtest.db" });
    expect(bridge.loads).toBe(2);
  });

  it("sends an empty values list when none is given", async () => {
    const bridge = counting_bridge();
    globalThis.__KESTO_HOST__ = bridge;
    const db = await db_module.get_database();
    await db.execute("CREATE TABLE t (v TEXT)");
    expect(bridge.calls.at(-1)).toEqual([
      "plugin:sql|execute",
      { db: db.id, query: "CREATE TABLE t (v TEXT)", values: [] },
    ]);
  });
});

describe("error_text", async () => {
  const { error_text } = await import("./error_text");
  it.each([
    ["a host failure text", "This is not a valid reset code.", "This is not a valid reset code."],
    ["an Error", new Error("boom"), "boom"],
    ["a plain object", { code: 5 }, '{"code":5}'],
    ["undefined", undefined, "undefined"],
  ])("of %s", (_label, failure, text) => {
    expect(error_text(failure)).toBe(text);
  });

  it("of a real host failure is the host's text", async () => {
    const db = await db_module.get_database();
    const failure = await db.select("SELECT * FROM nowhere").catch((e: unknown) => e);
    expect(error_text(failure)).toMatch(/no such table: nowhere/);
  });
});
