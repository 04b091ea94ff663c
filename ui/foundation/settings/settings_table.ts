import type { DatabaseHandle } from "@/platform/database";

/** Writes one `settings` row, replacing the value when the key already has a row. */
export async function upsert_setting(db: DatabaseHandle, key: string, value: string): Promise<void> {
  await db.execute(
    "INSERT INTO settings (setting_key, setting_value) VALUES ($1, $2) " +
      "ON CONFLICT(setting_key) DO UPDATE SET setting_value = excluded.setting_value",
    [key, value],
  );
}
