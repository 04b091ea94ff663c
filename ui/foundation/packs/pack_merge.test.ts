// Packs between real seats: each seat is a host process with its own data folder and database file; packs are
// real files in a shared folder, checked with the sqlite3 program.
import { readdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { describe, expect, it } from "vitest";
import type { DatabaseHandle } from "@/platform/database";
import { create_exam_session, submit_exam_result, autosave_exam } from "@/exam/session/exam_records";
import { take_over_attempt } from "@/exam/session/seat_move";
import { seats_for_each_test, sqlite_dump, sqlite_exec, sqlite_rows } from "@/testing/seats";
import {
  export_centre_pack,
  export_results_pack,
  get_seat_info,
  import_centre_pack,
  import_results_pack,
  list_known_seats,
  pack_import_summary,
} from "./seat_packs";

const centre = seats_for_each_test();
const seat = () => centre.seat();

const pack_path = (name: string) => join(centre.folder(), `${name}.kestopack`);

/** The set-up an admin makes: a paper, a test with a batch and an invigilator, two candidates assigned to it. */
async function seed_setup(db: DatabaseHandle) {
  await db.execute(
    "INSERT INTO question_paper (paper_name, language, content, created_at) VALUES ('Paper', 'English', 'The cat sat.', '2026-12-01T09:00:00.000Z')",
  );
  const test = await db.execute(
    "INSERT INTO test_master (test_name, test_date, duration_minutes, time_display_mode) VALUES ('Typing 1', '2026-12-14', 10, 'mmss')",
  );
  const batch = await db.execute(
    "INSERT INTO test_batch (test_id, batch_name, batch_start_time, batch_end_time) VALUES ($1, 'Morning', '09:00', '09:30')",
    [test.lastInsertId],
  );
  await db.execute(
    "INSERT INTO test_invigilator (test_id, invigilator_name, post_name) VALUES ($1, 'R. Rao', 'Clerk')",
    [test.lastInsertId],
  );
  for (const roll of ["001", "002"]) {
    const candidate = await db.execute(
      "INSERT INTO candidate (roll_number, name_english, batch_id, language, password_hash) VALUES ($1, $2, $3, 'English', 'sha256$aa$bb')",
      [roll, `Candidate ${roll}`, batch.lastInsertId],
    );
    await db.execute(
      "INSERT INTO candidate_exam (candidate_id, test_id, batch_id, status) VALUES ($1, $2, $3, 'Not Started')",
      [candidate.lastInsertId, test.lastInsertId, batch.lastInsertId],
    );
  }
}

const SCORE = {
  gross_wpm: 40,
  net_wpm: 38,
  total_characters: 200,
  correct_characters: 195,
  incorrect_characters: 5,
  accuracy_percentage: 97.5,
};

/** A candidate of this seat takes the exam through the program's own records, with an evaluation and a pause. */
async function take_exam(db: DatabaseHandle, roll: string, net_wpm = SCORE.net_wpm) {
  const [assignment] = await db.select<{ id: number; candidate_id: number; test_id: number; batch_id: number }>(
    "SELECT e.id, e.candidate_id, e.test_id, e.batch_id FROM candidate_exam e JOIN candidate c ON c.id = e.candidate_id WHERE c.roll_number = $1",
    [roll],
  );
  const session = await create_exam_session(assignment!.candidate_id, assignment!.test_id, assignment!.batch_id, 600);
  await db.execute("INSERT INTO exam_pause (session_id, paused_at, resumed_at) VALUES ($1, 'a', 'b')", [session.id]);
  await submit_exam_result(session, assignment!.id, 100, "The cat sat.", { ...SCORE, net_wpm });
  await db.execute(
    "INSERT INTO result_evaluation (result_id, rules_id, rules_version, origin, speed_wpm, evaluated_on) " +
      "SELECT id, 'standard', 1, 'submit', net_wpm, completed_on FROM result WHERE session_id = $1",
    [session.id],
  );
  return session;
}

/** Results on a PC with their candidate, session and seat, as the sqlite3 program reads them. */
function results_of(file: string) {
  return sqlite_rows(
    file,
    "SELECT c.roll_number, r.net_wpm, r.seat_id, r.superseded_on IS NOT NULL AS set_aside, " +
      "(SELECT COUNT(*) FROM result_evaluation v WHERE v.result_id = r.id) AS evaluations, " +
      "(SELECT COUNT(*) FROM exam_pause p WHERE p.session_id = s.id) AS pauses " +
      "FROM result r JOIN exam_session s ON s.id = r.session_id JOIN candidate c ON c.id = s.candidate_id " +
      "ORDER BY c.roll_number, r.id",
  );
}

/** An admin PC with the set-up, and a seat that has taken its centre pack. */
async function centre_and_seat() {
  const admin = await seat();
  await seed_setup(await admin.use());
  await export_centre_pack(pack_path("centre"));
  const one = await seat();
  await one.use();
  expect((await import_centre_pack(pack_path("centre"))).refused).toBeNull();
  return { admin, one };
}

describe("a centre pack on a seat", () => {
  it("brings the set-up with its references, password hashes and identities; a second import changes nothing", async () => {
    const { admin, one } = await centre_and_seat();
    const setup =
      "SELECT c.global_id, c.roll_number, c.password_hash, b.global_id AS batch, t.global_id AS test, " +
      "t.duration_minutes FROM candidate c JOIN test_batch b ON b.id = c.batch_id JOIN test_master t ON t.id = b.test_id " +
      "ORDER BY c.roll_number";
    expect(sqlite_rows(one.file, setup)).toEqual(sqlite_rows(admin.file, setup));
    expect(sqlite_rows(one.file, setup)).toHaveLength(2);
    expect(
      sqlite_rows(one.file, "SELECT COUNT(*) AS n FROM candidate_exam e JOIN candidate c ON c.id = e.candidate_id"),
    ).toEqual([{ n: 2 }]);
    const admin_seat = sqlite_rows<{ seat_id: string }>(admin.file, "SELECT seat_id FROM seat_identity")[0]!.seat_id;
    expect(sqlite_rows(one.file, "SELECT DISTINCT centre_seat_id FROM test_invigilator")).toEqual([
      { centre_seat_id: admin_seat },
    ]);

    const before = sqlite_dump(one.file);
    const again = await import_centre_pack(pack_path("centre"));
    expect(again.refused).toBeNull();
    expect(Object.values(again.tables).every((t) => t.inserted + t.updated + t.deleted === 0)).toBe(true);
    expect(sqlite_dump(one.file)).toBe(before);
  });

  it.each([
    {
      change: "a renamed candidate and a longer test are updated",
      at_centre: [
        "UPDATE candidate SET name_english = 'Asha Rao' WHERE roll_number = '001'",
        "UPDATE test_master SET duration_minutes = 15",
      ],
      expected: { candidate: { updated: 1, deleted: 0, kept: 0 }, test_master: { updated: 1, deleted: 0, kept: 0 } },
      check: "SELECT name_english AS v FROM candidate WHERE roll_number = '001'",
      value: "Asha Rao",
    },
    {
      change: "rows deleted at the centre go, but a candidate who sat the exam here stays",
      at_centre: ["DELETE FROM test_invigilator", "DELETE FROM candidate_exam", "DELETE FROM candidate"],
      expected: {
        test_invigilator: { updated: 0, deleted: 1, kept: 0 },
        candidate: { updated: 0, deleted: 1, kept: 1 },
        candidate_exam: { updated: 0, deleted: 1, kept: 1 },
      },
      check: "SELECT group_concat(roll_number) AS v FROM candidate",
      value: "001",
    },
  ])("$change", async ({ at_centre, expected, check, value }) => {
    const { admin, one } = await centre_and_seat();
    await take_exam(await one.use(), "001");
    const admin_db = await admin.use();
    for (const statement of at_centre) await admin_db.execute(statement);
    await export_centre_pack(pack_path("centre"));
    await one.use();
    const merged = await import_centre_pack(pack_path("centre"));
    for (const [table, counts] of Object.entries(expected)) expect(merged.tables[table], table).toMatchObject(counts);
    expect(sqlite_rows(one.file, check)).toEqual([{ v: value }]);
    expect(results_of(one.file)).toHaveLength(1);
  });

  it("refuses a results pack, and the PC's own centre pack", async () => {
    const { admin, one } = await centre_and_seat();
    await export_results_pack(pack_path("results"));
    expect((await import_centre_pack(pack_path("results"))).refused).toBe("This is a results pack, not a centre pack.");
    await admin.use();
    expect((await import_centre_pack(pack_path("centre"))).refused).toMatch(/made on this PC/);
    expect(one).toBeDefined();
  });
});

describe("results packs on the admin's PC", () => {
  async function two_seats_with_results() {
    const { admin, one } = await centre_and_seat();
    const two = await seat();
    await two.use();
    await import_centre_pack(pack_path("centre"));
    await take_exam(await one.use(), "001", 38);
    await export_results_pack(pack_path("one"));
    await take_exam(await two.use(), "002", 52);
    await export_results_pack(pack_path("two"));
    return { admin, one, two };
  }

  it("takes each seat's results with their seats, evaluations and pauses; a second import doubles nothing", async () => {
    const { admin, one, two } = await two_seats_with_results();
    const one_id = sqlite_rows<{ seat_id: string }>(one.file, "SELECT seat_id FROM seat_identity")[0]!.seat_id;
    const two_id = sqlite_rows<{ seat_id: string }>(two.file, "SELECT seat_id FROM seat_identity")[0]!.seat_id;
    await admin.use();
    const first = [await import_results_pack(pack_path("one")), await import_results_pack(pack_path("two"))];
    expect(pack_import_summary(first)).toBe("Imported 2 results from 2 packs; 0 doubled; 0 refused");
    expect(results_of(admin.file)).toEqual([
      { roll_number: "001", net_wpm: 38, seat_id: one_id, set_aside: 0, evaluations: 1, pauses: 1 },
      { roll_number: "002", net_wpm: 52, seat_id: two_id, set_aside: 0, evaluations: 1, pauses: 1 },
    ]);
    // The results sit with the admin's own candidates, not copies of them.
    expect(sqlite_rows(admin.file, "SELECT COUNT(*) AS n FROM candidate")).toEqual([{ n: 2 }]);
    expect(sqlite_rows(admin.file, "SELECT status FROM candidate_exam ORDER BY id")).toEqual([
      { status: "Completed" },
      { status: "Completed" },
    ]);
    expect((await list_known_seats()).map((known) => [known.seat_id, known.results_count]).sort()).toEqual(
      [
        [one_id, 1],
        [two_id, 1],
      ].sort(),
    );

    const before = sqlite_dump(admin.file);
    const second = [await import_results_pack(pack_path("one")), await import_results_pack(pack_path("two"))];
    expect(pack_import_summary(second)).toBe("Imported 0 results from 2 packs; 2 doubled; 0 refused");
    expect(sqlite_dump(admin.file).replace(/last_pack_at[^\n]*/g, "")).toBe(before.replace(/last_pack_at[^\n]*/g, ""));
  });

  it.each([
    { order: "older then newer", first: "early", second: "late", replaced: 1 },
    { order: "newer then older", first: "late", second: "early", replaced: 0 },
  ])("keeps the newer copy of an attempt whichever comes first ($order)", async ({ first, second, replaced }) => {
    const { admin, one } = await centre_and_seat();
    const db = await one.use();
    const [assignment] = await db.select<{ candidate_id: number; test_id: number; batch_id: number }>(
      "SELECT candidate_id, test_id, batch_id FROM candidate_exam ORDER BY id LIMIT 1",
    );
    const session = await create_exam_session(assignment!.candidate_id, assignment!.test_id, assignment!.batch_id, 600);
    await autosave_exam(session, "The", 3, 550);
    await export_results_pack(pack_path("early"));
    await autosave_exam(session, "The cat", 7, 500);
    await export_results_pack(pack_path("late"));
    await admin.use();
    await import_results_pack(pack_path(first));
    const later = await import_results_pack(pack_path(second));
    expect(later.tables["exam_session"]).toMatchObject({ updated: replaced, unchanged: 1 - replaced });
    expect(
      sqlite_rows(
        admin.file,
        "SELECT s.remaining_seconds, a.typed_text FROM exam_session s JOIN exam_autosave a ON a.session_id = s.id",
      ),
    ).toEqual([{ remaining_seconds: 500, typed_text: "The cat" }]);
  });

  it("replaces a result set aside on its seat, and never counts a result of an attempt that moved", async () => {
    const { admin, one } = await centre_and_seat();
    const session = await take_exam(await one.use(), "001");
    await export_results_pack(pack_path("one"));
    await admin.use();
    await import_results_pack(pack_path("one"));

    // The seat sets its result aside (a re-opened attempt): the newer copy replaces the admin's.
    await (await one.use()).execute("UPDATE result SET superseded_on = '2026-12-14T12:00:00.000Z'");
    await export_results_pack(pack_path("one"));
    await admin.use();
    expect(await import_results_pack(pack_path("one"))).toMatchObject({ results: 0, replaced: 1, doubled: 0 });
    expect(results_of(admin.file)).toMatchObject([{ roll_number: "001", set_aside: 1 }]);

    // The admin learns the second candidate's attempt moved; the failed seat's late result for it never counts.
    const two = await take_exam(await one.use(), "002");
    await export_results_pack(pack_path("one"));
    const admin_db = await admin.use();
    await import_results_pack(pack_path("one"));
    await admin_db.execute(
      "UPDATE exam_session SET moved_at = '2026-12-14T12:30:00.000Z' WHERE id = (SELECT MAX(id) FROM exam_session)",
    );
    await admin_db.execute("DELETE FROM result WHERE session_id = (SELECT MAX(id) FROM exam_session)");
    await import_results_pack(pack_path("one"));
    expect(results_of(admin.file)).toMatchObject([
      { roll_number: "001", set_aside: 1 },
      { roll_number: "002", set_aside: 1 },
    ]);
    expect(sqlite_rows(admin.file, "SELECT COUNT(*) AS n FROM exam_session WHERE moved_at IS NOT NULL")).toEqual([
      { n: 1 },
    ]);
    expect([session.id, two.id]).toHaveLength(2);
  });

  it("takes a result whose global id another kind of row here already has, without touching that row", async () => {
    const { admin, one } = await centre_and_seat();
    await take_exam(await one.use(), "001");
    const [test] = sqlite_rows<{ global_id: string }>(admin.file, "SELECT global_id FROM test_master");
    await (await one.use()).execute("UPDATE result SET global_id = $1", [test!.global_id]);
    await export_results_pack(pack_path("one"));
    await admin.use();
    expect(await import_results_pack(pack_path("one"))).toMatchObject({ results: 1, refused: null });
    expect(
      sqlite_rows(admin.file, "SELECT test_name FROM test_master WHERE global_id = '" + test!.global_id + "'"),
    ).toEqual([{ test_name: "Typing 1" }]);
    expect(
      sqlite_rows(admin.file, "SELECT COUNT(*) AS n FROM result WHERE global_id = '" + test!.global_id + "'"),
    ).toEqual([{ n: 1 }]);
  });
});

describe("packs that are refused, leaving the database as it was", () => {
  it.each([
    {
      fault: "one score edited on the way",
      edit: (file: string) => sqlite_exec(file, "UPDATE result SET net_wpm = 99"),
      reason: "This pack's content does not match its hash: it was changed after it was made.",
    },
    {
      fault: "a signature taken from another pack",
      edit: (file: string) =>
        sqlite_exec(
          file,
          `UPDATE pack_info SET value = (SELECT value FROM pack_info WHERE key = 'content_sha256') || substr(value, 65) WHERE key = 'signature'`,
        ),
      reason: /^This pack claims to come from .+ but is not signed by it\.$/,
    },
    {
      fault: "cut short",
      edit: (file: string) => writeFileSync(file, readFileSync(file).subarray(0, 6000)),
      reason: /damaged|not a pack/,
    },
    {
      fault: "not a SQLite file at all",
      edit: (file: string) => writeFileSync(file, "roll,name\n001,Asha\n"),
      reason: "This file is not a pack: it is not a SQLite database.",
    },
  ])("$fault", async ({ edit, reason }) => {
    const { admin, one } = await centre_and_seat();
    await take_exam(await one.use(), "001");
    await export_results_pack(pack_path("one"));
    edit(pack_path("one"));
    await admin.use();
    const before = sqlite_dump(admin.file);
    const refused = await import_results_pack(pack_path("one"));
    expect(refused.refused).toMatch(reason);
    expect(refused.results).toBe(0);
    expect(sqlite_dump(admin.file)).toBe(before);
  });

  it("refuses a seat that signs with another key than the one first seen for it", async () => {
    const { admin, one } = await centre_and_seat();
    await take_exam(await one.use(), "001");
    await export_results_pack(pack_path("one"));
    await admin.use();
    await import_results_pack(pack_path("one"));
    await one.use();
    const { seat_name } = await get_seat_info();

    // A copy of the seat's database in another data folder claims the seat but has a key of its own.
    const clone = await centre.seat({ copy_of: one.file });
    await clone.use();
    await export_results_pack(pack_path("clone"));
    await admin.use();
    const before = sqlite_dump(admin.file);
    expect((await import_results_pack(pack_path("clone"))).refused).toBe(
      `This pack claims to come from ${seat_name} but is not signed by it.`,
    );
    expect(sqlite_dump(admin.file)).toBe(before);
  });

  it("refuses a pack from a newer version, and brings an older one up to date before merging it", async () => {
    const { admin, one } = await centre_and_seat();
    const db = await one.use();
    await take_exam(db, "001");
    const [{ user_version }] = (await db.select<{ user_version: number }>("PRAGMA user_version")) as [
      { user_version: number },
    ];
    await db.execute(`PRAGMA user_version = ${user_version + 1}`);
    await export_results_pack(pack_path("newer"));
    await db.execute("PRAGMA user_version = 10");
    await export_results_pack(pack_path("older"));
    await admin.use();
    const before = sqlite_dump(admin.file);
    expect((await import_results_pack(pack_path("newer"))).refused).toMatch(/newer version of the program/);
    expect(sqlite_dump(admin.file)).toBe(before);
    expect(await import_results_pack(pack_path("older"))).toMatchObject({
      refused: null,
      results: 1,
      upgraded_from: 10,
    });
    expect(results_of(admin.file)).toHaveLength(1);
  });
});

describe("an attempt moved to a spare seat", () => {
  /**
   * Seat one fails after its pack with the attempt reached the centre; seat two takes the attempt over from that pack
   * and submits it; seat one, started again, marks its copy moved (raising its revision) and writes a last pack.
   */
  async function moved_attempt(typed_after_pack: number) {
    const { admin, one } = await centre_and_seat();
    const spare = await seat();
    await spare.use();
    expect((await import_centre_pack(pack_path("centre"))).refused).toBeNull();

    const failed_db = await one.use();
    const [assignment] = await failed_db.select<{ candidate_id: number; test_id: number; batch_id: number }>(
      "SELECT candidate_id, test_id, batch_id FROM candidate_exam ORDER BY id LIMIT 1",
    );
    const session = await create_exam_session(assignment!.candidate_id, assignment!.test_id, assignment!.batch_id, 600);
    await autosave_exam(session, "The", 3, 550);
    await export_results_pack(pack_path("failed"));
    // Keys typed after the last pack was written are lost with the seat, but raised its copy's revision.
    for (let count = 0; count < typed_after_pack; count += 1) await autosave_exam(session, "The c", 5, 540 - count);

    const spare_db = await spare.use();
    expect((await import_results_pack(pack_path("failed"))).refused).toBeNull();
    const [taken] = await spare_db.select<{ id: number; global_id: string }>("SELECT id, global_id FROM exam_session");
    const [spare_assignment] = await spare_db.select<{ id: number }>(
      "SELECT e.id FROM candidate_exam e JOIN exam_session s ON s.candidate_id = e.candidate_id AND s.test_id = e.test_id",
    );
    await take_over_attempt(taken!.id);
    await submit_exam_result({ ...session, id: taken!.id }, spare_assignment!.id, 300, "The cat sat.", SCORE);
    await export_results_pack(pack_path("spare"));

    const restarted = await one.use();
    await restarted.execute("UPDATE exam_session SET moved_at = '2026-12-14T12:30:00.000Z' WHERE global_id = $1", [
      taken!.global_id,
    ]);
    await export_results_pack(pack_path("failed-moved"));
    const spare_seat = sqlite_rows<{ seat_id: string }>(spare.file, "SELECT seat_id FROM seat_identity")[0]!.seat_id;
    return { admin, spare_seat };
  }

  it.each([
    { order: "spare seat first", packs: ["spare", "failed-moved"], typed_after_pack: 0 },
    { order: "failed seat first", packs: ["failed-moved", "spare"], typed_after_pack: 0 },
    { order: "spare seat first, failed seat typed on", packs: ["spare", "failed-moved"], typed_after_pack: 6 },
    { order: "failed seat first, failed seat typed on", packs: ["failed-moved", "spare"], typed_after_pack: 6 },
    { order: "every pack, twice", packs: ["failed", "spare", "failed-moved", "spare", "failed"], typed_after_pack: 6 },
  ])("keeps one counting result and the completed attempt ($order)", async ({ packs, typed_after_pack }) => {
    const { admin, spare_seat } = await moved_attempt(typed_after_pack);
    await admin.use();
    for (const name of packs) expect((await import_results_pack(pack_path(name))).refused).toBeNull();
    expect(results_of(admin.file)).toMatchObject([{ roll_number: "001", seat_id: spare_seat, set_aside: 0 }]);
    expect(sqlite_rows(admin.file, "SELECT status, seat_id FROM exam_session")).toEqual([
      { status: "Completed", seat_id: spare_seat },
    ]);
  });
});

describe("packs and the databases' journal modes", () => {
  it("a pack is one file in the rollback journal's mode, and the databases it came from and went into keep the log", async () => {
    const { admin, one } = await centre_and_seat();
    await take_exam(await one.use(), "001");
    await export_results_pack(pack_path("one"));
    await admin.use();
    expect((await import_results_pack(pack_path("one"))).refused).toBeNull();

    // Nothing beside the packs: neither was written through a log that could be left behind.
    expect(readdirSync(centre.folder()).sort()).toEqual(["centre.kestopack", "one.kestopack"]);
    for (const name of ["centre", "one"])
      expect(sqlite_rows(pack_path(name), "PRAGMA journal_mode")).toEqual([{ journal_mode: "delete" }]);
    for (const { file } of [admin, one]) {
      expect(sqlite_rows(file, "PRAGMA journal_mode")).toEqual([{ journal_mode: "wal" }]);
      expect(sqlite_rows(file, "PRAGMA integrity_check")).toEqual([{ integrity_check: "ok" }]);
    }
    expect(results_of(admin.file)).toHaveLength(1);
  });
});
