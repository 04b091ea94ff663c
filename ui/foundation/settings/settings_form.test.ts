import { describe, expect, it } from "vitest";
import { DEFAULT_SETTINGS } from "./settings";
import { settings_to_save } from "./settings_form";

describe("settings_to_save", () => {
  it.each([
    { english: 13.6, hindi: 36, saved: [14, 36] },
    { english: 49, hindi: 36, saved: [48, 36] },
    { english: 0, hindi: 0, saved: [24, 36] },
    { english: 0.4, hindi: -0.4, saved: [24, 36] },
    { english: Number.NaN, hindi: Number.NaN, saved: [24, 36] },
    { english: 20.5, hindi: 17.5, saved: [21, 18] },
    { english: 3, hindi: 65, saved: [14, 64] },
    { english: -30, hindi: 1e9, saved: [14, 64] },
  ])("sizes $english and $hindi are saved as $saved", ({ english, hindi, saved }) => {
    const record = settings_to_save({ ...DEFAULT_SETTINGS, english_font_size: english, hindi_font_size: hindi });
    expect([record.english_font_size, record.hindi_font_size]).toEqual(saved);
  });

  it("trims the name and keeps the practice time as it is", () => {
    const record = settings_to_save({
      ...DEFAULT_SETTINGS,
      organization_name: "  Jaipur Centre \n",
      practice_default_minutes: 7,
    });
    expect(record).toMatchObject({ organization_name: "Jaipur Centre", practice_default_minutes: 7 });
    expect(settings_to_save({ ...DEFAULT_SETTINGS, organization_name: "   " }).organization_name).toBe("");
  });
});
