import { get_database } from "@/platform/database";

// Beside the preferences, but no preference: the settings record ignores keys it does not know.
const SEEN_KEY = "centre_pack_taken_at";

/** When the centre pack this PC last took from (or put in) the centre folder was written; null when none. */
export async function read_centre_pack_seen(): Promise<string | null> {
  const db = await get_database();
  const rows = await db.select<{ setting_value: string | null }>(
    "SELECT setting_value FROM settings WHERE setting_key = $1",
    [SEEN_KEY],
  );
  return rows[0]?.setting_value ?? null;
}

export async function write_centre_pack_seen(modified_at: string): Promise<void> {
  const db = await get_database();
  await db.execute(
    "INSERT INTO settings (setting_key, setting_value) VALUES ($1, $2)" +
      " ON CONFLICT(setting_key) DO UPDATE SET setting_value = excluded.setting_value",
    [SEEN_KEY, modified_at],
  );
}
