import { beforeEach, describe, expect, it, vi } from "vitest";
import {
  check_admin_login,
  read_admin_password_hash,
  set_admin_password,
  verify_admin_password,
} from "./admin_credentials";
import type { DatabaseHandle } from "@/platform/database";
import { use_ready_database } from "@/testing/ready_database";

const fixture = use_ready_database();
let db: DatabaseHandle;
beforeEach(async () => {
  db = fixture.db;
  await db.execute("DELETE FROM settings");
});

async function store_admin_password(value: string | null) {
  await db.execute("INSERT INTO settings (setting_key, setting_value) VALUES ('admin_password_hash', $1)", [value]);
}

describe("check_admin_login with no admin password stored", () => {
  it.each([
    ["admin", "quill", { ok: true, mustChangePassword: true }],
    ["  ADMIN  ", "quill", { ok: true, mustChangePassword: true }],
    ["admin", "quill ", { ok: false, mustChangePassword: false }],
    ["admin", "Quill", { ok: false, mustChangePassword: false }],
    ["admin", "", { ok: false, mustChangePassword: false }],
  ])("%j with %j", async (username, password, expected) => {
    expect(await check_admin_login(username, password)).toEqual(expected);
  });

  it.each([null, ""])("treats a stored %j as no password", async (stored) => {
    await store_admin_password(stored);
    expect(await read_admin_password_hash()).toBeUndefined();
    expect(await check_admin_login("admin", "quill")).toEqual({ ok: true, mustChangePassword: true });
    expect(await verify_admin_password("quill")).toBe(true);
  });

  it("refuses another user name without reading the database", async () => {
    const invoke = vi.spyOn(fixture.host, "invoke");
    try {
      expect(await check_admin_login("administrator", "quill")).toEqual({ ok: false, mustChangePassword: false });
      expect(invoke).not.toHaveBeenCalled();
    } finally {
      invoke.mockRestore();
    }
  });
});

describe("set_admin_password", () => {
  it("replaces the default: the default fails and the new password passes with no change due", async () => {
    await set_admin_password("s3cret");
    expect(await check_admin_login("admin", "quill")).toEqual({ ok: false, mustChangePassword: false });
    expect(await check_admin_login("admin", "s3cret")).toEqual({ ok: true, mustChangePassword: false });
    expect(await verify_admin_password("s3cret")).toBe(true);
    expect(await verify_admin_password("quill")).toBe(false);
  });

  it.each([
    ["abc", "Password must be at least 4 characters."],
    ["quill", "Choose a password other than the default."],
  ])("refuses %j with its message and writes nothing", async (password, message) => {
    await set_admin_password("first");
    const before = await read_admin_password_hash();
    await expect(set_admin_password(password)).rejects.toThrow(message);
    expect(await read_admin_password_hash()).toBe(before);
  });

  it("accepts four blanks, and setting a password again stores one row with a new salt", async () => {
    await set_admin_password("    ");
    const first = await read_admin_password_hash();
    await set_admin_password("    ");
    const rows = await db.select("SELECT setting_value FROM settings WHERE setting_key = 'admin_password_hash'");
    expect(rows).toHaveLength(1);
    expect(await read_admin_password_hash()).not.toBe(first);
    expect(await verify_admin_password("    ")).toBe(true);
  });
});

describe("a malformed stored admin password", () => {
  it.each(["md5$00ff$abcd", "sha256$$abcd", "sha256"])("%j refuses every password, the default too", async (stored) => {
    await store_admin_password(stored);
    expect(await check_admin_login("admin", "quill")).toEqual({ ok: false, mustChangePassword: false });
    expect(await check_admin_login("admin", "abcd")).toEqual({ ok: false, mustChangePassword: false });
    expect(await verify_admin_password("quill")).toBe(false);
  });
});
