// @vitest-environment jsdom
import { act, renderHook } from "@testing-library/react";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { get_database } from "@/platform/database";
import { ensure_database_ready } from "@/foundation/migrations";
import { DEFAULT_SETTINGS, SettingsProvider, load_settings, useSettings, type AppSettings } from "./settings";
import { install_test_host, type TestHost } from "@/testing/test_host";

let host: TestHost;
beforeAll(async () => {
  host = install_test_host();
  await ensure_database_ready();
});
afterAll(async () => {
  await host.stop();
});

const initial: AppSettings = {
  organization_name: "Start",
  english_font_size: 20,
  hindi_font_size: 40,
  practice_default_minutes: 10,
};

function use_provided_settings() {
  return renderHook(() => useSettings(), {
    wrapper: ({ children }) => <SettingsProvider initial={initial}>{children}</SettingsProvider>,
  });
}

describe("SettingsProvider", () => {
  it("starts from initial, and updateSettings stores the record before making it current", async () => {
    const { result } = use_provided_settings();
    expect(result.current.settings).toEqual(initial);
    const next = { ...initial, organization_name: "Saved" };
    await act(() => result.current.updateSettings(next));
    expect(result.current.settings).toEqual(next);
    expect(await load_settings()).toEqual(next);
  });

  it("keeps the current record when the save fails", async () => {
    const { result } = use_provided_settings();
    const db = await get_database();
    await db.execute("ALTER TABLE settings RENAME TO settings_away");
    try {
      await act(() =>
        expect(result.current.updateSettings({ ...initial, english_font_size: 30 })).rejects.toMatch(/settings/),
      );
      expect(result.current.settings).toEqual(initial);
    } finally {
      await db.execute("ALTER TABLE settings_away RENAME TO settings");
    }
  });

  it("outside a provider gives the defaults and an update that does nothing", async () => {
    const { result } = renderHook(() => useSettings());
    expect(result.current.settings).toEqual(DEFAULT_SETTINGS);
    await expect(
      result.current.updateSettings({ ...DEFAULT_SETTINGS, english_font_size: 40 }),
    ).resolves.toBeUndefined();
    expect(result.current.settings).toEqual(DEFAULT_SETTINGS);
  });
});
