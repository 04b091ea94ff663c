import { createHash } from "node:crypto";
import { describe, expect, it } from "vitest";
import { hash_password, validate_admin_password, validate_candidate_password, verify_password } from "./passwords";

function reference_digest(salt: string, password: string): string {
  return createHash("sha256").update(`${salt}:${password}`, "utf8").digest("hex");
}

describe("hash_password", () => {
  it("writes sha256, a 32-digit hex salt and the digest of the salt's hex text, ':' and the password", async () => {
    const password = "pässwörd रा";
    const stored = await hash_password(password);
    expect(stored).toHaveLength(104);
    const [scheme, salt, digest] = stored.split("$");
    expect(scheme).toBe("sha256");
    expect(salt).toMatch(/^[0-9a-f]{32}$/);
    expect(digest).toBe(reference_digest(salt, password));
  });

  it("draws a new salt every time, and each text verifies", async () => {
    const [first, second] = await Promise.all([hash_password("5072"), hash_password("5072")]);
    expect(first).not.toBe(second);
    expect(await verify_password("5072", first)).toBe(true);
    expect(await verify_password("5072", second)).toBe(true);
  });
});

describe("verify_password", () => {
  const salt = "00112233445566778899aabbccddeeff";
  const digest = reference_digest(salt, "secret");

  it.each([
    ["the matching stored text", `sha256$${salt}$${digest}`, "secret", true],
    ["a fourth part after a correct third", `sha256$${salt}$${digest}$extra`, "secret", true],
    ["a wrong password", `sha256$${salt}$${digest}`, "Secret", false],
    ["the password with a trailing blank", `sha256$${salt}$${digest}`, "secret ", false],
    ["an empty stored text", "", "secret", false],
    ["a null stored text", null, "secret", false],
    ["another scheme", `sha512$${salt}$${digest}`, "secret", false],
    ["an empty salt", `sha256$$${reference_digest("", "secret")}`, "secret", false],
    ["a missing digest", `sha256$${salt}`, "secret", false],
    ["the digest in upper case", `sha256$${salt}$${digest.toUpperCase()}`, "secret", false],
  ])("%s", async (_case, stored, password, expected) => {
    expect(await verify_password(password, stored)).toBe(expected);
  });

  it("uses the salt exactly as stored, upper-case hex included", async () => {
    const upper_salt = salt.toUpperCase();
    expect(await verify_password("secret", `sha256$${upper_salt}$${reference_digest(upper_salt, "secret")}`)).toBe(
      true,
    );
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
