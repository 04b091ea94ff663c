// Hashes of an earlier release: wrapped at start-up, accepted at login and renewed there.
import { createHash } from "node:crypto";
import { execFileSync } from "node:child_process";
import { join } from "node:path";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { install_test_host, type TestHost } from "@/testing/test_host";

let host: TestHost;
beforeEach(() => {
  vi.resetModules();
  host = install_test_host();
});
afterEach(() => host.stop());

const sqlite = (sql: string) =>
  JSON.parse(
    execFileSync("sqlite3", ["-json", join(host.data_folder, "typingtest.db"), sql]).toString() || "[]",
  ) as Record<string, unknown>[];

function quick_hash(password: string, salt = "00112233445566778899aabbccddeeff"): string {
  return `sha256$${salt}$${createHash("sha256").update(`${salt}:${password}`, "utf8").digest("hex")}`;
}

const SCHEME_OF = "substr(password_hash, 1, instr(password_hash, '$') - 1)";

// A version-8 database holding the candidates' and the admin's quick hashes, as the earlier release wrote them.
async function old_release_database(candidates: number) {
  const { get_database } = await import("@/platform/database");
  const { run_migrations } = await import("./migrations");
  const { seed_test } = await import("@/testing/seed_tests");
  const db = await get_database();
  await run_migrations();
  const { test_id, batch_ids } = await seed_test(db, "Old test");
  for (let i = 1; i <= candidates; i++) {
    const roll = String(i).padStart(3, "0");
    const { lastInsertId } = await db.execute(
      "INSERT INTO candidate (roll_number, name_english, batch_id, password_hash) VALUES ($1, $2, $3, $4)",
      [roll, `Candidate ${i}`, batch_ids[0], quick_hash(String(1000 + i), roll.repeat(8).slice(0, 32))],
    );
    await db.execute(
      "INSERT INTO candidate_exam (candidate_id, test_id, batch_id, status) VALUES ($1, $2, $3, 'Not Started')",
      [lastInsertId, test_id, batch_ids[0]],
    );
  }
  await db.execute("INSERT INTO settings (setting_key, setting_value) VALUES ('admin_password_hash', $1)", [
    quick_hash("keeper"),
  ]);
  await db.execute("PRAGMA user_version = 8");
  return db;
}

describe("a start over an earlier release's database", () => {
  it("wraps every quick hash with progress, and each password still signs in and is then renewed", async () => {
    await old_release_database(66);
    const { ensure_database_ready } = await import("./migrations");
    const progress: string[] = [];
    await ensure_database_ready(({ label, done, total }) => progress.push(`${label} ${done}/${total}`));

    expect(progress).toEqual([
      "Securing stored passwords… 0/67",
      "Securing stored passwords… 64/67",
      "Securing stored passwords… 67/67",
    ]);
    // Read by an independent reader: no quick hash is left anywhere in the file.
    expect(sqlite(`SELECT ${SCHEME_OF} AS scheme, COUNT(*) AS n FROM candidate GROUP BY scheme`)).toEqual([
      { scheme: "sha256-pbkdf2-sha256", n: 66 },
    ]);
    expect(sqlite("SELECT COUNT(*) AS n FROM settings WHERE setting_value LIKE 'sha256$%'")).toEqual([{ n: 0 }]);
    expect(sqlite("SELECT COUNT(*) AS n FROM candidate WHERE password_hash LIKE 'sha256$%'")).toEqual([{ n: 0 }]);

    const { find_candidate_logins } = await import("@/setup/candidates/candidate_records");
    const { check_admin_login } = await import("./admin_credentials");
    expect(await find_candidate_logins("7", "1008")).toEqual([]);
    expect(await check_admin_login("admin", "keeperX")).toEqual({ ok: false, mustChangePassword: false });
    expect(sqlite("SELECT password_hash LIKE 'sha256-%' AS wrapped FROM candidate WHERE roll_number = '007'")).toEqual([
      { wrapped: 1 },
    ]);

    expect((await find_candidate_logins("7", "1007")).map((row) => row.roll_number)).toEqual(["007"]);
    expect(await check_admin_login("admin", "keeper")).toEqual({ ok: true, mustChangePassword: false });
    expect(sqlite("SELECT password_hash FROM candidate WHERE roll_number = '007'")[0].password_hash).toMatch(
      /^pbkdf2-sha256\$600000\$[0-9a-f]{32}\$[0-9a-f]{64}$/,
    );
    expect(
      sqlite("SELECT setting_value FROM settings WHERE setting_key = 'admin_password_hash'")[0].setting_value,
    ).toMatch(/^pbkdf2-sha256\$600000\$/);
    // The renewed hashes sign in again, now with nothing left to renew.
    expect((await find_candidate_logins("007", "1007")).map((row) => row.roll_number)).toEqual(["007"]);
    expect(await check_admin_login("admin", "keeper")).toEqual({ ok: true, mustChangePassword: false });
    expect(
      sqlite(`SELECT ${SCHEME_OF} AS scheme, COUNT(*) AS n FROM candidate GROUP BY scheme ORDER BY scheme`),
    ).toEqual([
      { scheme: "pbkdf2-sha256", n: 1 },
      { scheme: "sha256-pbkdf2-sha256", n: 65 },
    ]);
    // Each of the dozens of slow hashes is meant to cost a CPU a good part of a second; a busy machine needs time.
  }, 90_000);

  it("continues a wrapping cut off part-way, leaving the wrapped rows alone", async () => {
    const db = await old_release_database(3);
    const { migrate_to_v13 } = await import("./migrate_to_v13");
    await migrate_to_v13(db);
    const first = sqlite("SELECT id, password_hash FROM candidate ORDER BY id");
    // As if the start was cut off after the first row: the other rows hold their quick hashes again.
    await db.execute("UPDATE candidate SET password_hash = $1 WHERE id > 1", [quick_hash("1002", "02".repeat(16))]);
    await db.execute("PRAGMA user_version = 8");
    const { run_migrations, read_schema_version, SCHEMA_VERSION } = await import("./migrations");
    await run_migrations();
    const second = sqlite("SELECT id, password_hash FROM candidate ORDER BY id");
    expect(second[0]).toEqual(first[0]);
    expect(second.every((row) => String(row.password_hash).startsWith("sha256-pbkdf2-sha256$"))).toBe(true);
    expect(await read_schema_version(db)).toBe(SCHEMA_VERSION);
  });
});

describe("a login with a quick hash the start-up did not wrap (a file written since by an older copy)", () => {
  it("accepts it, renews it, and refuses a wrong password without touching it", async () => {
    const { get_database } = await import("@/platform/database");
    const { ensure_database_ready } = await import("./migrations");
    await ensure_database_ready();
    const db = await get_database();
    await db.execute("INSERT INTO settings (setting_key, setting_value) VALUES ('admin_password_hash', $1)", [
      quick_hash("keeper"),
    ]);
    const { check_admin_login } = await import("./admin_credentials");
    expect(await check_admin_login("admin", "Keeper")).toEqual({ ok: false, mustChangePassword: false });
    expect(sqlite("SELECT setting_value FROM settings")).toEqual([{ setting_value: quick_hash("keeper") }]);
    expect(await check_admin_login("admin", "keeper")).toEqual({ ok: true, mustChangePassword: false });
    expect(String(sqlite("SELECT setting_value FROM settings")[0].setting_value)).toMatch(/^pbkdf2-sha256\$600000\$/);
  });
});
