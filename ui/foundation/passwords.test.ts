import { createHash, pbkdf2Sync } from "node:crypto";
import { describe, expect, it } from "vitest";
import {
  check_password,
  check_password_against,
  hash_password,
  hash_passwords,
  validate_admin_password,
  validate_candidate_password,
  verify_password,
  wrap_legacy_hashes,
} from "./passwords";
import { use_ready_database } from "@/testing/ready_database";

use_ready_database();

// The work factor the host states; a stored hash must say it, and a weaker one is renewed at the next login.
const WORK_FACTOR = 600_000;

function reference_digest(salt: string, password: string): string {
  return createHash("sha256").update(`${salt}:${password}`, "utf8").digest("hex");
}

function reference_key(secret: string, salt_hex: string, iterations: number): string {
  return pbkdf2Sync(Buffer.from(secret, "utf8"), Buffer.from(salt_hex, "hex"), iterations, 32, "sha256").toString(
    "hex",
  );
}

describe("hash_password", () => {
  it("stores the slow key of the password with the stated work factor and a 16-byte salt", async () => {
    const password = "pässwörd रा";
    const stored = await hash_password(password);
    const [scheme, factor, salt, key] = stored.split("$");
    expect(scheme).toBe("pbkdf2-sha256");
    expect(Number(factor)).toBe(WORK_FACTOR);
    expect(salt).toMatch(/^[0-9a-f]{32}$/);
    expect(key).toBe(reference_key(password, salt, WORK_FACTOR));
  });

  it("draws a new salt for every password of a batch, and each verifies only with its own password", async () => {
    const progress: number[] = [];
    const stored = await hash_passwords(["5072", "5072", "1234"], (done) => progress.push(done), 2);
    expect(progress).toEqual([2, 3]);
    expect(new Set(stored).size).toBe(3);
    expect(await check_password_against("5072", stored)).toEqual([
      { ok: true, upgrade: false },
      { ok: true, upgrade: false },
      { ok: false, upgrade: false },
    ]);
  });
});

describe("check_password", () => {
  const salt = "00112233445566778899aabbccddeeff";
  const legacy = `sha256$${salt}$${reference_digest(salt, "secret")}`;

  it.each([
    ["the matching quick hash, to be renewed", legacy, "secret", { ok: true, upgrade: true }],
    ["a fourth part after a correct third", `${legacy}$extra`, "secret", { ok: true, upgrade: true }],
    ["a wrong password", legacy, "Secret", { ok: false, upgrade: false }],
    ["the password with a trailing blank", legacy, "secret ", { ok: false, upgrade: false }],
    ["an empty stored text", "", "secret", { ok: false, upgrade: false }],
    ["a null stored text", null, "secret", { ok: false, upgrade: false }],
    ["another scheme", `sha512$${salt}$${reference_digest(salt, "secret")}`, "secret", { ok: false, upgrade: false }],
    ["an empty salt", `sha256$$${reference_digest("", "secret")}`, "secret", { ok: false, upgrade: false }],
    ["a missing digest", `sha256$${salt}`, "secret", { ok: false, upgrade: false }],
    [
      "the digest in upper case",
      legacy.toUpperCase().replace("SHA256", "sha256"),
      "secret",
      { ok: false, upgrade: false },
    ],
    [
      "a slow hash with a weaker factor, to be renewed",
      `pbkdf2-sha256$1000$${salt}$${reference_key("secret", salt, 1000)}`,
      "secret",
      { ok: true, upgrade: true },
    ],
    [
      "a slow hash of another password",
      `pbkdf2-sha256$1000$${salt}$${reference_key("x", salt, 1000)}`,
      "secret",
      {
        ok: false,
        upgrade: false,
      },
    ],
  ])("%s", async (_case, stored, password, expected) => {
    expect(await check_password(password, stored)).toEqual(expected);
  });

  it("accepts a wrapped quick hash with its own password only, and asks for it to be renewed", async () => {
    const [wrapped] = await wrap_legacy_hashes([legacy]);
    const [scheme, old_salt, factor, new_salt, key] = wrapped.split("$");
    expect([scheme, old_salt, Number(factor)]).toEqual(["sha256-pbkdf2-sha256", salt, WORK_FACTOR]);
    // Nothing of the quick digest is left in the stored text: only its slow key.
    expect(wrapped).not.toContain(reference_digest(salt, "secret"));
    expect(key).toBe(reference_key(reference_digest(salt, "secret"), new_salt, WORK_FACTOR));
    expect(await check_password("secret", wrapped)).toEqual({ ok: true, upgrade: true });
    expect(await check_password("Secret", wrapped)).toEqual({ ok: false, upgrade: false });
    expect(await verify_password("secret", wrapped.replace(`$${salt}$`, "$$"))).toBe(false);
  });
});

describe("validate_admin_password", () => {
  it.each([
    ["abc", "Password must be at least 4 characters."],
    ["", "Password must be at least 4 characters."],
    ["abcd", undefined],
    ["    ", undefined],
  ])("%j", (password, expected) => {
    expect(validate_admin_password(password)).toBe(expected);
  });
});

describe("validate_candidate_password", () => {
  const message = "Candidate password must be exactly 4 digits (for example 5072).";
  it.each([
    ["0000", undefined],
    ["5072", undefined],
    ["12345", message],
    ["123", message],
    ["1234a", message],
    ["1234\n", message],
    [" 1234", message],
    ["", message],
    ["१२३४", message],
    ["١٢٣٤", message],
  ])("%j", (password, expected) => {
    expect(validate_candidate_password(password)).toBe(expected);
  });
});
