// Stored passwords, for the admin and every candidate. The host derives them with a slow salted key function on its
// own threads ("pbkdf2-sha256$<work factor>$<salt hex>$<key hex>"), so a copy of the database does not give them up
// and the page's thread never does the work.
//
// Two older forms still verify and are replaced at the next successful login:
//   "sha256$<salt hex>$<digest hex>"               the digest is SHA-256 over salt-hex + ":" + password
//   "sha256-pbkdf2-sha256$<salt hex>$<work>$<...>" such a digest, itself stored as the slow key of the digest's hex
// The second is what a start-up makes of every first-form row, so a database (and every backup of it) never keeps a
// hash that is quick to guess.
import { invoke_host } from "@/platform/host";

const LEGACY_SCHEME = "sha256";
const WRAPPED_PREFIX = "sha256-";
const SLOW_SCHEME = "pbkdf2-sha256";
/** The host's limit for one call; longer work goes in several calls with progress between them. */
export const PASSWORD_BATCH_LIMIT = 1000;
export const MIN_ADMIN_PASSWORD_LENGTH = 4;

export interface PasswordCheck {
  ok: boolean;
  /** The stored text should be replaced by a fresh hash of the password just given. */
  upgrade: boolean;
}

const REFUSED: PasswordCheck = { ok: false, upgrade: false };

function to_hex(bytes: Uint8Array): string {
  return Array.from(bytes, (byte) => byte.toString(16).padStart(2, "0")).join("");
}

async function legacy_digest(salt: string, password: string): Promise<string> {
  const text = new TextEncoder().encode(`${salt}:${password}`);
  return to_hex(new Uint8Array(await globalThis.crypto.subtle.digest("SHA-256", text)));
}

/** Slow hashes of the secrets, in order; at most `PASSWORD_BATCH_LIMIT` of them. */
function hash_secrets(secrets: readonly string[]): Promise<string[]> {
  if (secrets.length === 0) return Promise.resolve([]);
  return invoke_host<string[]>("plugin:password|hash", { secrets });
}

export async function hash_password(password: string): Promise<string> {
  const [stored] = await hash_secrets([password]);
  return stored;
}

/** Hashes many passwords on the host's threads, reporting after each call. */
export async function hash_passwords(
  passwords: readonly string[],
  on_progress: (done: number, total: number) => void = () => {},
  chunk = 64,
): Promise<string[]> {
  const hashes: string[] = [];
  for (let start = 0; start < passwords.length; start += chunk) {
    hashes.push(...(await hash_secrets(passwords.slice(start, start + chunk))));
    on_progress(hashes.length, passwords.length);
  }
  return hashes;
}

/** Whether `stored` is the quick first form that a start-up wraps. */
export function is_legacy_hash(stored: string | null | undefined): stored is string {
  return typeof stored === "string" && stored.startsWith(`${LEGACY_SCHEME}$`);
}

/** The slow forms of quick first-form hashes, in order; each still verifies with its own password. */
export async function wrap_legacy_hashes(stored: readonly string[]): Promise<string[]> {
  const parts = stored.map((text) => {
    const [, salt = "", digest = ""] = text.split("$");
    return { salt, digest };
  });
  const slow = await hash_secrets(parts.map((part) => part.digest));
  return slow.map(
    (hash, i) => `${WRAPPED_PREFIX}${SLOW_SCHEME}$${parts[i].salt}$${hash.slice(SLOW_SCHEME.length + 1)}`,
  );
}

interface HostCheck {
  ok: boolean;
  current: boolean;
}

// The secret and slow stored text the host checks for a stored text, or null when it can never pass.
async function host_check_of(
  password: string,
  stored: string | null | undefined,
): Promise<{ secret: string; stored: string; legacy: boolean } | { quick: PasswordCheck } | null> {
  if (!stored) return null;
  const [scheme = "", salt = "", ...rest] = stored.split("$");
  if (scheme === SLOW_SCHEME) return { secret: password, stored, legacy: false };
  if (salt === "") return null;
  if (scheme === LEGACY_SCHEME) {
    const digest = rest[0] ?? "";
    if (digest === "") return null;
    return { quick: (await legacy_digest(salt, password)) === digest ? { ok: true, upgrade: true } : REFUSED };
  }
  if (scheme === `${WRAPPED_PREFIX}${SLOW_SCHEME}`) {
    return { secret: await legacy_digest(salt, password), stored: [SLOW_SCHEME, ...rest].join("$"), legacy: true };
  }
  return null;
}

/**
 * Checks one password against several stored texts in one host call (the checks run side by side), so a login
 * that must try a few rows still answers in about the time of one check. The password is compared exactly as typed.
 */
export async function check_password_against(
  password: string,
  stored: readonly (string | null | undefined)[],
): Promise<PasswordCheck[]> {
  const plans = await Promise.all(stored.map((text) => host_check_of(password, text)));
  const slow = plans.flatMap((plan) =>
    plan && "secret" in plan ? [{ secret: plan.secret, stored: plan.stored }] : [],
  );
  const answers = slow.length > 0 ? await invoke_host<HostCheck[]>("plugin:password|verify", { checks: slow }) : [];
  let next = 0;
  return plans.map((plan) => {
    if (!plan) return REFUSED;
    if ("quick" in plan) return plan.quick;
    const answer = answers[next++];
    return answer.ok ? { ok: true, upgrade: plan.legacy || !answer.current } : REFUSED;
  });
}

export async function check_password(password: string, stored: string | null | undefined): Promise<PasswordCheck> {
  const [check] = await check_password_against(password, [stored]);
  return check;
}

export async function verify_password(password: string, stored: string | null | undefined): Promise<boolean> {
  return (await check_password(password, stored)).ok;
}

export function validate_admin_password(password: string): string | undefined {
  if (password.length < MIN_ADMIN_PASSWORD_LENGTH) {
    return `Password must be at least ${MIN_ADMIN_PASSWORD_LENGTH} characters.`;
  }
  return undefined;
}

export function validate_candidate_password(password: string): string | undefined {
  if (!/^[0-9]{4}$/.test(password)) return "Candidate password must be exactly 4 digits (for example 5072).";
  return undefined;
}
