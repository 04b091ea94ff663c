import { createContext, useCallback, useContext, useMemo, useState, type ReactNode } from "react";
import { get_database } from "@/platform/database";
import { upsert_setting } from "./settings_table";

/** The institute's preferences; field order is also the order in which the rows are written. */
export interface AppSettings {
  organization_name: string;
  english_font_size: number;
  hindi_font_size: number;
  practice_default_minutes: number;
}

export const DEFAULT_SETTINGS: AppSettings = {
  organization_name: "",
  english_font_size: 24,
  hindi_font_size: 36,
  practice_default_minutes: 5,
};

type NumberField = "english_font_size" | "hindi_font_size" | "practice_default_minutes";
const NUMBER_FIELDS: readonly NumberField[] = ["english_font_size", "hindi_font_size", "practice_default_minutes"];
const SETTING_KEYS: readonly (keyof AppSettings)[] = ["organization_name", ...NUMBER_FIELDS];

// A plain decimal with optional sign, fraction and exponent; hex, binary and "Infinity" are not settings.
const DECIMAL_NUMBER = /^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$/;

/** A stored number's value, or null when the text is no finite decimal number. Blank text reads as 0. */
function parse_stored_number(text: string): number | null {
  const trimmed = text.trim();
  if (trimmed === "") return 0;
  if (!DECIMAL_NUMBER.test(trimmed)) return null;
  const value = Number(trimmed);
  return Number.isFinite(value) ? value : null;
}

function as_text(value: unknown): string {
  return value === null || value === undefined ? "" : String(value);
}

export async function load_settings(): Promise<AppSettings> {
  const db = await get_database();
  const rows = await db.select<{ setting_key: unknown; setting_value: unknown }>(
    "SELECT setting_key, setting_value FROM settings",
  );
  const stored = new Map(rows.map((row) => [as_text(row.setting_key), as_text(row.setting_value)]));
  const settings: AppSettings = { ...DEFAULT_SETTINGS };
  const organization_name = stored.get("organization_name");
  if (organization_name !== undefined) settings.organization_name = organization_name;
  for (const field of NUMBER_FIELDS) {
    const text = stored.get(field);
    const value = text === undefined ? null : parse_stored_number(text);
    if (value !== null) settings[field] = value;
  }
  return settings;
}

/** One upsert per field, each awaited; a failure leaves the fields before it stored. */
export async function save_settings(settings: AppSettings): Promise<void> {
  const db = await get_database();
  for (const key of SETTING_KEYS) {
    await upsert_setting(db, key, String(settings[key]));
  }
}

export interface SettingsContextValue {
  settings: AppSettings;
  updateSettings(next: AppSettings): Promise<void>;
}

const SettingsContext = createContext<SettingsContextValue>({
  settings: DEFAULT_SETTINGS,
  updateSettings: async () => {},
});

/** Takes `initial` once at mount; afterwards the record changes only through `updateSettings`. */
export function SettingsProvider({ initial, children }: { initial: AppSettings; children: ReactNode }) {
  const [settings, setSettings] = useState(initial);
  const updateSettings = useCallback(async (next: AppSettings) => {
    await save_settings(next);
    setSettings(next);
  }, []);
  const value = useMemo(() => ({ settings, updateSettings }), [settings, updateSettings]);
  return <SettingsContext.Provider value={value}>{children}</SettingsContext.Provider>;
}

export function useSettings(): SettingsContextValue {
  return useContext(SettingsContext);
}
