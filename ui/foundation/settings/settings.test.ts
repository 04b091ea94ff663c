import { beforeEach, describe, expect, it } from "vitest";
import type { DatabaseHandle } from "@/platform/database";
import { DEFAULT_SETTINGS, load_settings, save_settings } from "./settings";
import { use_ready_database } from "@/testing/ready_database";

const fixture = use_ready_database();
let db: DatabaseHandle;
beforeEach(async () => {
  db = fixture.db;
  await db.execute("DELETE FROM settings");
});

async function store(key: string, value: string | null) {
  await db.execute("INSERT INTO settings (setting_key, setting_value) VALUES ($1, $2)", [key, value]);
}

async function rows() {
  return db.select("SELECT setting_key, setting_value FROM settings ORDER BY setting_key");
}

describe("load_settings", () => {
  it("reads an empty table as the defaults", async () => {
    expect(await load_settings()).toEqual({
      organization_name: "",
      english_font_size: 24,
      hindi_font_size: 36,
      practice_default_minutes: 5,
    });
  });

  it.each([
    ["english_font_size", "abc", 24],
    ["english_font_size", " 30 ", 30],
    ["english_font_size", "30.5", 30.5],
    ["english_font_size", "Infinity", 24],
    ["english_font_size", "1e400", 24],
    ["english_font_size", "0x1E", 24],
    ["english_font_size", "-2.5e1", -25],
    ["hindi_font_size", "", 0],
    ["hindi_font_size", "   ", 0],
    ["hindi_font_size", null, 0],
    ["practice_default_minutes", "0", 0],
    ["organization_name", null, ""],
    ["organization_name", " City Typing Centre ", " City Typing Centre "],
  ])("reads %s stored as %j as %j", async (key, stored, expected) => {
    await store(key, stored);
    expect(await load_settings()).toEqual({ ...DEFAULT_SETTINGS, [key]: expected });
  });

  it("ignores the admin password row", async () => {
    await store("admin_password_hash", "sha256$ab$cd");
    expect(await load_settings()).toEqual(DEFAULT_SETTINGS);
  });
});

describe("save_settings", () => {
  it("writes four rows, and saving again replaces them instead of adding more", async () => {
    await store("admin_password_hash", "sha256$ab$cd");
    await save_settings(DEFAULT_SETTINGS);
    await save_settings(DEFAULT_SETTINGS);
    expect(await rows()).toEqual([
      { setting_key: "admin_password_hash", setting_value: "sha256$ab$cd" },
      { setting_key: "english_font_size", setting_value: "24" },
      { setting_key: "hindi_font_size", setting_value: "36" },
      { setting_key: "organization_name", setting_value: "" },
      { setting_key: "practice_default_minutes", setting_value: "5" },
    ]);
  });

  it("stores values that read back unchanged", async () => {
    const settings = {
      organization_name: "Kesto",
      english_font_size: 30.5,
      hindi_font_size: 64,
      practice_default_minutes: 0,
    };
    await save_settings(DEFAULT_SETTINGS);
    await save_settings(settings);
    expect(await load_settings()).toEqual(settings);
  });
});
