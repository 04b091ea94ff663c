import { readFileSync, statSync } from "node:fs";
import { hostname } from "node:os";
import { join } from "node:path";
import { describe, expect, it } from "vitest";
import { use_ready_database } from "@/testing/ready_database";
import { get_seat_info, list_known_seats, set_seat_name, SEAT_NAME_MAX_LENGTH } from "./seat_packs";

const ready = use_ready_database();

describe("the seat's identity", () => {
  it("makes the signing key once, owner-only in the data folder, and records only its public half", async () => {
    const first = await get_seat_info();
    expect(first.seat_id).toMatch(/^[0-9a-f]{32}$/);
    expect(first.public_key).toMatch(/^[0-9a-f]{64}$/);
    expect(first.machine_id === null || /^[A-Z2-7]{4}(-[A-Z2-7]{4}){3}$/.test(first.machine_id)).toBe(true);
    expect(await get_seat_info()).toEqual(first);

    const key_file = join(ready.host.data_folder, "seat-signing-key.pem");
    expect(statSync(key_file).mode & 0o777).toBe(0o600);
    const pem = readFileSync(key_file, "utf8");
    expect(pem).toContain("BEGIN PRIVATE KEY");
    const stored = await ready.db.select("SELECT seat_id, public_key, machine_id FROM seat_identity");
    expect(stored).toEqual([{ seat_id: first.seat_id, public_key: first.public_key, machine_id: first.machine_id }]);
    const key_body = pem.split("\n")[1]!;
    expect(readFileSync(join(ready.host.data_folder, "typingtest.db")).includes(key_body)).toBe(false);
  });

  it("takes the name the admin gives, and the host name back for an empty one", async () => {
    expect((await get_seat_info()).seat_name).toBe(hostname());
    await set_seat_name("  Lab 2, seat 14 ");
    expect((await get_seat_info()).seat_name).toBe("Lab 2, seat 14");
    await expect(set_seat_name("x".repeat(SEAT_NAME_MAX_LENGTH + 1))).rejects.toThrow(/at most 60 characters/);
    expect((await get_seat_info()).seat_name).toBe("Lab 2, seat 14");
    await set_seat_name("   ");
    expect((await get_seat_info()).seat_name).toBe(hostname());
  });

  it("knows no other seat before a pack came in", async () => {
    expect(await list_known_seats()).toEqual([]);
  });
});
