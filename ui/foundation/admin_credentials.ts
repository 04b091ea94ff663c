import { get_database } from "@/platform/database";
import { check_password, hash_password, validate_admin_password } from "./passwords";
import { upsert_setting } from "@/foundation/settings/settings_table";

export const ADMIN_USERNAME = "admin";
/** Accepted only while no admin password is stored; logging in with it forces a password change. */
export const DEFAULT_ADMIN_PASSWORD = "quill";
export const ADMIN_PASSWORD_HASH_KEY = "admin_password_hash";

export interface AdminLoginResult {
  ok: boolean;
  mustChangePassword: boolean;
}

/** The stored admin password, or undefined when none is stored (no row, NULL or empty text). */
export async function read_admin_password_hash(): Promise<string | undefined> {
  const db = await get_database();
  const rows = await db.select<{ setting_value: unknown }>(
    "SELECT setting_value FROM settings WHERE setting_key = $1",
    [ADMIN_PASSWORD_HASH_KEY],
  );
  const value = rows[0]?.setting_value;
  return typeof value === "string" && value !== "" ? value : undefined;
}

export async function check_admin_login(username: string, password: string): Promise<AdminLoginResult> {
  if (username.trim().toLowerCase() !== ADMIN_USERNAME) return { ok: false, mustChangePassword: false };
  const stored = await read_admin_password_hash();
  if (stored === undefined) {
    const ok = password === DEFAULT_ADMIN_PASSWORD;
    return { ok, mustChangePassword: ok };
  }
  const check = await check_password(password, stored);
  if (check.ok && check.upgrade) await upgrade_admin_hash(password, stored);
  return { ok: check.ok, mustChangePassword: false };
}

// Replaces an older hash with today's form after a successful login, unless it changed meanwhile.
async function upgrade_admin_hash(password: string, old_hash: string): Promise<void> {
  try {
    const db = await get_database();
    await db.execute("UPDATE settings SET setting_value = $1 WHERE setting_key = $2 AND setting_value = $3", [
      await hash_password(password),
      ADMIN_PASSWORD_HASH_KEY,
      old_hash,
    ]);
  } catch (failure) {
    // The login itself stands; the older hash still verifies and is tried again next time.
    console.error("Could not renew the admin password hash:", failure);
  }
}

export async function verify_admin_password(password: string): Promise<boolean> {
  return (await check_admin_login(ADMIN_USERNAME, password)).ok;
}

/** Stores a new admin password; fails with the rule's message before anything is written. */
export async function set_admin_password(password: string): Promise<void> {
  const problem = validate_admin_password(password);
  if (problem) throw new Error(problem);
  if (password === DEFAULT_ADMIN_PASSWORD) throw new Error("Choose a password other than the default.");
  const db = await get_database();
  await upsert_setting(db, ADMIN_PASSWORD_HASH_KEY, await hash_password(password));
}
