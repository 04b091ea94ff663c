// The one stored-password format, for the admin and every candidate: "sha256$<salt hex>$<digest hex>",
// where the digest is SHA-256 over the UTF-8 text salt-hex + ":" + password.

const SCHEME = "sha256";
const SALT_BYTES = 16;
export const MIN_ADMIN_PASSWORD_LENGTH = 4;

function to_hex(bytes: Uint8Array): string {
  return Array.from(bytes, (byte) => byte.toString(16).padStart(2, "0")).join("");
}

async function salted_digest(salt: string, password: string): Promise<string> {
  const text = new TextEncoder().encode(`${salt}:${password}`);
  return to_hex(new Uint8Array(await globalThis.crypto.subtle.digest("SHA-256", text)));
}

export async function hash_password(password: string): Promise<string> {
  const salt = to_hex(globalThis.crypto.getRandomValues(new Uint8Array(SALT_BYTES)));
  return `${SCHEME}$${salt}$${await salted_digest(salt, password)}`;
}

/** The password is compared exactly as typed; a stored text in any other form never passes. */
export async function verify_password(password: string, stored: string | null | undefined): Promise<boolean> {
  if (!stored) return false;
  const [scheme = "", salt = "", digest = ""] = stored.split("$");
  if (scheme !== SCHEME || salt === "" || digest === "") return false;
  return (await salted_digest(salt, password)) === digest;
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
