// The settings screen's rules for its working copy: when it counts as changed, and what a save stores.
import type { AppSettings } from "./settings";

export interface FontSizeRange {
  min: number;
  max: number;
  /** Taken when the rounded value is 0 or not a number. */
  fallback: number;
}

export const ENGLISH_FONT_SIZE_RANGE: FontSizeRange = { min: 14, max: 48, fallback: 24 };
export const HINDI_FONT_SIZE_RANGE: FontSizeRange = { min: 18, max: 64, fallback: 36 };

/** A stored size may lie outside the slider's range or be a fraction, so every save brings it back in. */
export function limit_font_size(value: number, { min, max, fallback }: FontSizeRange): number {
  const rounded = Math.round(value);
  const size = rounded === 0 || Number.isNaN(rounded) ? fallback : rounded;
  return Math.min(max, Math.max(min, size));
}

/** The record a save stores for the working copy. */
export function settings_to_save(working: AppSettings): AppSettings {
  return {
    organization_name: working.organization_name.trim(),
    english_font_size: limit_font_size(working.english_font_size, ENGLISH_FONT_SIZE_RANGE),
    hindi_font_size: limit_font_size(working.hindi_font_size, HINDI_FONT_SIZE_RANGE),
    practice_default_minutes: working.practice_default_minutes,
  };
}

export function settings_differ(a: AppSettings, b: AppSettings): boolean {
  return (
    a.organization_name !== b.organization_name ||
    a.english_font_size !== b.english_font_size ||
    a.hindi_font_size !== b.hindi_font_size ||
    a.practice_default_minutes !== b.practice_default_minutes
  );
}
