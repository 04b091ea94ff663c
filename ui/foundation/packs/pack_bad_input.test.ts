// What a centre folder really holds besides packs, and packs far larger than a day's results.
import { closeSync, ftruncateSync, mkdirSync, openSync, readdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { describe, expect, it } from "vitest";
import { seats_for_each_test, sqlite_dump, sqlite_rows } from "@/testing/seats";
import {
  export_centre_pack,
  export_results_pack,
  import_centre_pack,
  import_results_packs,
  importing_pack_text,
  pack_import_summary,
} from "./seat_packs";

const centre = seats_for_each_test();
const seat = () => centre.seat();

describe("importing every file of a centre folder", () => {
  it("imports the packs, refuses each other file with its reason, and reports its progress", async () => {
    const admin = await seat();
    const one = await seat();
    const db = await one.use();
    await db.execute("INSERT INTO exam_session (status) VALUES ('Completed')");
    await db.execute("INSERT INTO result (session_id, net_wpm) VALUES (1, 41)");
    await db.execute("INSERT INTO practice_result (passage_title, net_wpm) VALUES ('Daily', 30)");
    await export_results_pack(join(centre.folder(), "seat-one.kestopack"));
    await export_centre_pack(join(centre.folder(), "centre-of-seat-one.kestopack"));

    // A pack cut short on its way, as a copy that stopped half-way leaves it.
    const whole = readFileSync(join(centre.folder(), "seat-one.kestopack"));
    writeFileSync(join(centre.folder(), "cut-short.kestopack"), whole.subarray(0, Math.floor(whole.length / 2)));
    // Hundreds of files that are not packs, a folder, and a 1 GB file that holds nothing.
    for (let i = 0; i < 300; i += 1) writeFileSync(join(centre.folder(), `note-${i}.txt`), `note ${i}\n`);
    writeFileSync(join(centre.folder(), "empty.kestopack"), "");
    writeFileSync(join(centre.folder(), "photo.png"), Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]));
    mkdirSync(join(centre.folder(), "old packs.kestopack"));
    const big = openSync(join(centre.folder(), "huge.kestopack"), "w");
    ftruncateSync(big, 1024 ** 3);
    closeSync(big);

    await admin.use();
    const before = sqlite_dump(admin.file);
    const paths = readdirSync(centre.folder())
      .sort()
      .map((name) => join(centre.folder(), name));
    const progress: string[] = [];
    const imports = await import_results_packs(paths, (number, count) =>
      progress.push(importing_pack_text(number, count)),
    );

    expect(progress).toEqual(paths.map((_, index) => `Importing pack ${index + 1} of ${paths.length}`));
    const by_name = new Map(imports.map((pack) => [pack.path.split("/").pop(), pack]));
    expect(by_name.get("seat-one.kestopack")).toMatchObject({ refused: null, results: 1 });
    expect(by_name.get("centre-of-seat-one.kestopack")?.refused).toBe("This is a centre pack, not a results pack.");
    expect(by_name.get("huge.kestopack")?.refused).toBe("This file is too large to be a pack (1.0 GB).");
    expect(by_name.get("empty.kestopack")?.refused).toBe("This file is a SQLite database but not a pack.");
    expect(by_name.get("cut-short.kestopack")?.refused).toBeTruthy();
    expect(by_name.get("note-7.txt")?.refused).toBe("This file is not a pack: it is not a SQLite database.");
    expect(by_name.get("old packs.kestopack")?.refused).toMatch(
      /^(This is not a file that can be a pack\.|Could not read)/,
    );
    expect(imports.filter((pack) => pack.refused !== null)).toHaveLength(paths.length - 1);
    expect(pack_import_summary(imports)).toMatch(/^Imported 1 result from 1 pack; 0 doubled; 306 refused: /);

    // Only the one pack's rows came in; nothing of the refused files is left in the data folder either.
    expect(sqlite_rows(admin.file, "SELECT net_wpm FROM result")).toEqual([{ net_wpm: 41 }]);
    expect(sqlite_rows(admin.file, "SELECT passage_title FROM practice_result")).toEqual([{ passage_title: "Daily" }]);
    expect(sqlite_dump(admin.file)).not.toBe(before);
    expect(readdirSync(join(admin.host.data_folder, "pack-work"))).toEqual([]);
  }, 180_000);
});

describe("a centre pack of 100,000 rows", () => {
  it("is written, checked and merged whole", async () => {
    const admin = await seat();
    const db = await admin.use();
    await db.execute("INSERT INTO test_master (test_name) VALUES ('Big')");
    await db.execute("INSERT INTO test_batch (test_id, batch_name) VALUES (1, 'All')");
    await db.execute(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) " +
        "INSERT INTO candidate (roll_number, name_english, batch_id, password_hash) " +
        "SELECT printf('%06d', i), 'Candidate ' || i, 1, 'sha256$aa$bb' FROM n",
    );
    const path = join(centre.folder(), "big-centre.kestopack");
    expect((await export_centre_pack(path)).rows).toMatchObject({ candidate: 100000 });

    const one = await seat();
    await one.use();
    const merged = await import_centre_pack(path);
    expect(merged.refused).toBeNull();
    expect(merged.tables["candidate"]).toMatchObject({ inserted: 100000 });
    expect(
      sqlite_rows(
        one.file,
        "SELECT COUNT(*) AS n, COUNT(DISTINCT c.global_id) AS ids, MIN(b.batch_name) AS batch " +
          "FROM candidate c JOIN test_batch b ON b.id = c.batch_id",
      ),
    ).toEqual([{ n: 100000, ids: 100000, batch: "All" }]);
    expect((await import_centre_pack(path)).tables["candidate"]).toMatchObject({ inserted: 0, unchanged: 100000 });
  }, 180_000);
});
