import type { DatabaseHandle } from "@/platform/database";
import { is_legacy_hash, wrap_legacy_hashes } from "./passwords";
import { ADMIN_PASSWORD_HASH_KEY } from "./admin_credentials";

/** How far the start-up's longest step has come, for the starting screen. */
export interface MigrationProgress {
  label: string;
  done: number;
  total: number;
}

export type MigrationProgressListener = (progress: MigrationProgress) => void;

export const WRAPPING_LABEL = "Securing stored passwords…";
// Each host call spreads its hashes over the cores; a few dozen per call keeps the progress moving.
const WRAP_CHUNK = 64;

interface StoredHash {
  key: number | string;
  stored: string;
}

/**
 * Wraps every quick password hash of an earlier release in the slow one, so neither the file nor a backup of it
 * holds a hash that is quick to guess. Each wrapped hash still verifies with its own password, and is replaced by a
 * direct one at the next login. Rows are written in chunks, each only where the hash is still the one read: a start
 * cut off part-way continues with the rows left.
 */
export async function migrate_to_v13(
  db: DatabaseHandle,
  on_progress: MigrationProgressListener = () => {},
): Promise<void> {
  const candidates = await db.select<{ id: number; password_hash: string }>(
    "SELECT id, password_hash FROM candidate WHERE substr(password_hash, 1, 7) = 'sha256$' ORDER BY id",
  );
  const admin = await db.select<{ setting_value: unknown }>(
    "SELECT setting_value FROM settings WHERE setting_key = $1",
    [ADMIN_PASSWORD_HASH_KEY],
  );
  const hashes: StoredHash[] = candidates.map((row) => ({ key: row.id, stored: row.password_hash }));
  const admin_hash = admin[0]?.setting_value;
  if (is_legacy_hash(typeof admin_hash === "string" ? admin_hash : null)) {
    hashes.push({ key: ADMIN_PASSWORD_HASH_KEY, stored: admin_hash as string });
  }
  if (hashes.length === 0) return;
  on_progress({ label: WRAPPING_LABEL, done: 0, total: hashes.length });
  for (let start = 0; start < hashes.length; start += WRAP_CHUNK) {
    const chunk = hashes.slice(start, start + WRAP_CHUNK);
    const wrapped = await wrap_legacy_hashes(chunk.map((hash) => hash.stored));
    await db.batch(
      chunk.map((hash, i) =>
        typeof hash.key === "number"
          ? {
              query: "UPDATE candidate SET password_hash = $1 WHERE id = $2 AND password_hash = $3",
              values: [wrapped[i], hash.key, hash.stored],
            }
          : {
              query: "UPDATE settings SET setting_value = $1 WHERE setting_key = $2 AND setting_value = $3",
              values: [wrapped[i], hash.key, hash.stored],
            },
      ),
    );
    on_progress({ label: WRAPPING_LABEL, done: start + chunk.length, total: hashes.length });
  }
}
