import { execFileSync } from "node:child_process";
import { join } from "node:path";
import { beforeEach, describe, expect, it } from "vitest";
import { verify_password } from "@/foundation/passwords";
import { use_ready_database } from "@/testing/ready_database";
import { clear_candidates_and_tests, seed_test, type SeededTest } from "@/testing/seed_tests";
import {
  add_candidate,
  CANDIDATE_IN_EXAM_MESSAGE,
  delete_candidate,
  ensure_roll_number_free,
  find_candidate_logins,
  get_candidate_exam,
  latest_test_summary,
  list_batches_with_tests,
  list_candidates,
  list_candidates_page,
  list_tests_brief,
  set_candidate_exam_status,
  update_candidate,
  update_candidate_profile,
  type CandidateInput,
  type CandidateListRow,
} from "./candidate_records";

const fixture = use_ready_database();

beforeEach(() => clear_candidates_and_tests(fixture.db));

const make_test = (name: string, batch_count = 1) => seed_test(fixture.db, name, batch_count);

function input(test: SeededTest, change: Partial<CandidateInput> = {}): CandidateInput {
  return {
    roll_number: "1",
    name_english: "Asha Verma",
    name_hindi: "आशा वर्मा",
    mobile_number: "9876543210",
    place_name: "Jaipur",
    language: "English",
    remark: "",
    password: "5072",
    test_id: test.test_id,
    batch_id: test.batch_ids[0],
    ...change,
  };
}

async function stored_candidates() {
  return fixture.db.select<Record<string, unknown>>("SELECT * FROM candidate ORDER BY id");
}

async function count(table: string): Promise<number> {
  const [row] = await fixture.db.select<{ n: number }>(`SELECT COUNT(*) AS n FROM ${table}`);
  return row.n;
}

describe("adding and editing candidates", () => {
  it("stores the normalised roll, the texts unchanged and a Not Started assignment", async () => {
    const test = await make_test("March test", 2);
    await add_candidate(input(test, { roll_number: " 7 ", batch_id: test.batch_ids[1], remark: undefined }));
    const [candidate] = await stored_candidates();
    expect(candidate).toMatchObject({
      roll_number: "007",
      name_english: "Asha Verma",
      name_hindi: "आशा वर्मा",
      batch_id: test.batch_ids[1],
      language: "English",
      remark: "",
    });
    const assignments = await fixture.db.select("SELECT candidate_id, test_id, batch_id, status FROM candidate_exam");
    expect(assignments).toEqual([
      { candidate_id: candidate.id, test_id: test.test_id, batch_id: test.batch_ids[1], status: "Not Started" },
    ]);
  });

  it("refuses a roll in use in the same test, naming its holder, and accepts it in another test", async () => {
    const first = await make_test("First");
    const second = await make_test("Second");
    await add_candidate(input(first, { roll_number: "005", name_english: "Ravi Kumar" }));
    await expect(add_candidate(input(first, { roll_number: "5", name_english: "Other" }))).rejects.toThrow(
      "Roll number 005 is already used by Ravi Kumar in this test.",
    );
    expect(await count("candidate")).toBe(1);
    await add_candidate(input(second, { roll_number: "5", password: "1111" }));
    expect((await stored_candidates()).map((row) => row.roll_number)).toEqual(["005", "005"]);
  });

  it.each([
    ["000", "Roll number cannot be 000"],
    ["1000", "Roll number must be exactly 3 digits (e.g. 001)"],
    ["", "Roll number is required"],
  ])("refuses roll %j with %j before writing", async (roll, message) => {
    const test = await make_test("T");
    await expect(add_candidate(input(test, { roll_number: roll }))).rejects.toThrow(message);
    await expect(ensure_roll_number_free(roll, test.test_id)).rejects.toThrow(message);
    expect(await count("candidate")).toBe(0);
  });

  it("lets an edit keep its own roll, but not take another candidate's", async () => {
    const test = await make_test("T");
    await add_candidate(input(test, { roll_number: "001", name_english: "One" }));
    await add_candidate(input(test, { roll_number: "002", name_english: "Two" }));
    const [one, two] = await list_candidates();
    await update_candidate(one.id, one.exam_id, input(test, { roll_number: "1", name_english: "One renamed" }));
    await expect(update_candidate(two.id, two.exam_id, input(test, { roll_number: "001" }))).rejects.toThrow(
      "Roll number 001 is already used by One renamed in this test.",
    );
    expect((await stored_candidates()).map((row) => [row.roll_number, row.name_english])).toEqual([
      ["001", "One renamed"],
      ["002", "Two"],
    ]);
  });

  it("stores a password typed with spaces as its four digits and refuses one of spaces only", async () => {
    const test = await make_test("T");
    await add_candidate(input(test, { password: "  4821 " }));
    const [candidate] = await stored_candidates();
    expect(await verify_password("4821", candidate.password_hash as string)).toBe(true);
    await expect(add_candidate(input(test, { roll_number: "2", password: "    " }))).rejects.toThrow(
      "Candidate password must be exactly 4 digits (for example 5072).",
    );
    await expect(
      update_candidate(candidate.id as number, null, input(test, { name_english: "Changed", password: "   " })),
    ).rejects.toThrow("Candidate password must be exactly 4 digits (for example 5072).");
    expect(await stored_candidates()).toEqual([candidate]);
  });

  it("keeps the stored hash on an edit with an empty password and replaces it with a new one", async () => {
    const test = await make_test("T");
    await add_candidate(input(test));
    const [row] = await list_candidates();
    const [before] = await stored_candidates();
    await update_candidate(row.id, row.exam_id, input(test, { password: "", place_name: "Kota" }));
    await update_candidate(row.id, row.exam_id, input(test, { password: null }));
    const [kept] = await stored_candidates();
    expect(kept.password_hash).toBe(before.password_hash);
    await update_candidate(row.id, row.exam_id, input(test, { password: " 9090" }));
    const [changed] = await stored_candidates();
    expect(await verify_password("9090", changed.password_hash as string)).toBe(true);
  });

  it("moves the assignment keeping its status, and gives a candidate without one a new one", async () => {
    const first = await make_test("First", 2);
    const second = await make_test("Second", 1);
    await add_candidate(input(first));
    const [row] = await list_candidates();
    await set_candidate_exam_status(row.exam_id!, "Completed");
    await update_candidate(row.id, row.exam_id, input(second));
    expect(await fixture.db.select("SELECT test_id, batch_id, status FROM candidate_exam")).toEqual([
      { test_id: second.test_id, batch_id: second.batch_ids[0], status: "Completed" },
    ]);
    await fixture.db.execute("DELETE FROM candidate_exam");
    await update_candidate(row.id, null, input(first, { batch_id: first.batch_ids[1] }));
    expect(await fixture.db.select("SELECT candidate_id, test_id, batch_id, status FROM candidate_exam")).toEqual([
      { candidate_id: row.id, test_id: first.test_id, batch_id: first.batch_ids[1], status: "Not Started" },
    ]);
    expect((await stored_candidates())[0].batch_id).toBe(first.batch_ids[1]);
  });

  it("stores long names with quotes, percent signs and control characters unchanged", async () => {
    const test = await make_test("T");
    const long_name = `O'Brien "Q" 100% _x_ \\ ; DROP TABLE candidate; --\t\u0001\u001f ${"n".repeat(10_000)}`;
    await add_candidate(input(test, { name_english: long_name, remark: "50% 'off'" }));
    const [row] = await list_candidates();
    expect(row.name_english).toBe(long_name);
    expect(row.remark).toBe("50% 'off'");
    expect(await count("candidate")).toBe(1);
  });
});

describe("reading candidates", () => {
  it("lists In Progress, then Completed, then Not Started, a missing assignment as batch 0", async () => {
    const test = await make_test("T", 2);
    const [low, high] = test.batch_ids;
    const rolls: Array<[string, number, string | null]> = [
      ["001", high, "Not Started"],
      ["002", low, "Completed"],
      ["003", high, "In Progress"],
      ["004", low, null],
      ["005", low, "In Progress"],
      ["006", high, "Paused?"],
    ];
    for (const [roll, batch_id, status] of rolls) {
      await add_candidate(input(test, { roll_number: roll, batch_id }));
      const [row] = await fixture.db.select<{ id: number }>("SELECT MAX(id) AS id FROM candidate_exam");
      await fixture.db.execute("UPDATE candidate_exam SET status = $1 WHERE id = $2", [status, row.id]);
    }
    await fixture.db.execute(
      "INSERT INTO candidate (roll_number, name_english, password_hash) VALUES ('007', 'Unassigned', NULL)",
    );
    const rows = await list_candidates();
    expect(rows.map((row) => row.roll_number)).toEqual(["005", "003", "002", "007", "004", "001", "006"]);
    const unassigned = rows.find((row) => row.roll_number === "007")!;
    expect(unassigned).toMatchObject({ has_password: 0, exam_id: null, test_name: null, batch_name: null });
    expect(rows[0]).toMatchObject({ has_password: 1, test_name: "T", batch_name: "Batch 1" });

    // A window is that stretch of the whole list, in the same order, with the number of rows in all.
    const windows: Array<[offset: number, limit: number]> = [
      [0, 3],
      [2, 3],
      [5, 10],
      [7, 5],
      [0, -1],
    ];
    for (const [offset, limit] of windows) {
      const page = await list_candidates_page(offset, limit);
      expect(page.total, `${offset}+${limit}`).toBe(7);
      expect(page.rows, `${offset}+${limit}`).toEqual(rows.slice(offset, limit < 0 ? undefined : offset + limit));
    }
  });

  it("gives each window the rows the sqlite3 program lists there, candidates in several tests and in none", async () => {
    const first = await make_test("First", 2);
    const second = await make_test("Second", 2);
    const statuses = ["Completed", "Not Started", "In Progress", null];
    for (let i = 0; i < 12; i++) {
      const test = i % 2 === 0 ? first : second;
      await add_candidate(input(test, { roll_number: String(i + 1), batch_id: test.batch_ids[i % 3 === 0 ? 1 : 0] }));
      const [{ id }] = await fixture.db.select<{ id: number }>("SELECT MAX(id) AS id FROM candidate");
      // Every third candidate sits a second test too, in the other test's first batch.
      if (i % 3 === 0) {
        const other = test === first ? second : first;
        await fixture.db.execute(
          "INSERT INTO candidate_exam (candidate_id, test_id, batch_id, status) VALUES ($1, $2, $3, $4)",
          [id, other.test_id, other.batch_ids[0], statuses[(i + 1) % 4]],
        );
      }
      await fixture.db.execute("UPDATE candidate_exam SET status = $1 WHERE candidate_id = $2 AND test_id = $3", [
        statuses[i % 4],
        id,
        test.test_id,
      ]);
    }
    await fixture.db.execute("INSERT INTO candidate (roll_number, name_english) VALUES ('099', 'Unassigned')");
    // The whole list as the sqlite3 program sorts it, straight from the file.
    const expected = (
      JSON.parse(
        execFileSync("sqlite3", [
          "-json",
          join(fixture.host.data_folder, "typingtest.db"),
          `SELECT c.id, ce.id AS exam_id, c.roll_number, tm.test_name, tb.batch_name, ce.status
           FROM candidate c LEFT JOIN candidate_exam ce ON ce.candidate_id = c.id
           LEFT JOIN test_batch tb ON tb.id = ce.batch_id LEFT JOIN test_master tm ON tm.id = ce.test_id
           ORDER BY CASE ce.status WHEN 'In Progress' THEN 0 WHEN 'Completed' THEN 1 ELSE 2 END,
             IFNULL(ce.batch_id, 0), c.id, ce.id`,
        ]).toString(),
      ) as Record<string, unknown>[]
    ).map((row) => ({ ...row, exam_id: row.exam_id ?? null }));
    expect(expected).toHaveLength(17);
    const shown = ({ id, exam_id, roll_number, test_name, batch_name, status }: CandidateListRow) =>
      ({ id, exam_id, roll_number, test_name, batch_name, status }) as Record<string, unknown>;
    const windows: Array<[offset: number, limit: number]> = [
      [0, 1],
      [0, 5],
      [4, 6],
      [15, 10],
      [17, 5],
      [0, -1],
      [9, -1],
    ];
    for (const [offset, limit] of windows) {
      const page = await list_candidates_page(offset, limit);
      expect(page.total, `${offset}+${limit}`).toBe(17);
      expect(page.rows.map(shown), `${offset}+${limit}`).toEqual(
        expected.slice(offset, limit < 0 ? undefined : offset + limit),
      );
    }
  });

  it("lists a candidate with two assignments twice", async () => {
    const first = await make_test("First");
    const second = await make_test("Second");
    await add_candidate(input(first));
    const [row] = await list_candidates();
    await fixture.db.execute(
      "INSERT INTO candidate_exam (candidate_id, test_id, batch_id, status) VALUES ($1,$2,$3,$4)",
      [row.id, second.test_id, second.batch_ids[0], "Not Started"],
    );
    expect((await list_candidates()).map((r) => [r.id, r.test_name])).toEqual([
      [row.id, "First"],
      [row.id, "Second"],
    ]);
  });

  it("reads one assignment without the hash, with nulls for a missing batch, and nothing for a missing one", async () => {
    const test = await make_test("T");
    await add_candidate(input(test, { remark: "front row" }));
    const [row] = await list_candidates();
    const exam = await get_candidate_exam(row.exam_id!);
    expect(exam).toEqual({
      id: row.id,
      roll_number: "001",
      name_english: "Asha Verma",
      name_hindi: "आशा वर्मा",
      place_name: "Jaipur",
      mobile_number: "9876543210",
      language: "English",
      remark: "front row",
      exam_id: row.exam_id,
      status: "Not Started",
      test_id: test.test_id,
      batch_id: test.batch_ids[0],
      test_name: "T",
      batch_name: "Batch 1",
      batch_start_time: "09:00",
      batch_end_time: "10:00",
    });
    await fixture.db.execute("DELETE FROM test_batch");
    expect(await get_candidate_exam(row.exam_id!)).toMatchObject({
      batch_name: null,
      batch_start_time: null,
      batch_end_time: null,
    });
    expect(await get_candidate_exam(row.exam_id! + 100)).toBeNull();
  });

  it("lists tests newest first and batches of tests that have them, in creation order", async () => {
    const old_test = await make_test("Old", 2);
    await make_test("Empty", 0);
    const new_test = await make_test("New", 1);
    expect((await list_tests_brief()).map((test) => test.test_name)).toEqual(["New", "Empty", "Old"]);
    expect(await list_batches_with_tests()).toEqual([
      {
        batch_id: new_test.batch_ids[0],
        test_id: new_test.test_id,
        batch_name: "Batch 1",
        batch_start_time: "09:00",
        batch_end_time: "10:00",
        test_name: "New",
      },
      ...old_test.batch_ids.map((batch_id, i) => expect.objectContaining({ batch_id, batch_name: `Batch ${i + 1}` })),
    ]);
  });

  it("summarises the newest test with its batch names, or gives nothing without tests", async () => {
    expect(await latest_test_summary()).toBeNull();
    await make_test("Old", 2);
    await make_test("Newest", 0);
    expect(await latest_test_summary()).toEqual({ test_name: "Newest", batch_names: [] });
    await make_test("Latest", 3);
    expect(await latest_test_summary()).toEqual({
      test_name: "Latest",
      batch_names: ["Batch 1", "Batch 2", "Batch 3"],
    });
  });
});

describe("candidate login look-up", () => {
  it("returns both tests newest first for one password, and only the matching one for different passwords", async () => {
    const older = await make_test("Older");
    const newer = await make_test("Newer");
    await add_candidate(input(older, { roll_number: "001" }));
    await add_candidate(input(newer, { roll_number: "001" }));
    const both = await find_candidate_logins("1", "5072");
    expect(both.map((row) => row.test_name)).toEqual(["Newer", "Older"]);
    expect(Object.keys(both[0])).not.toContain("password_hash");

    const [older_row] = (await list_candidates()).filter((row) => row.test_name === "Older");
    await update_candidate(older_row.id, older_row.exam_id, input(older, { roll_number: "001", password: "1234" }));
    expect((await find_candidate_logins("001", "1234")).map((row) => row.test_name)).toEqual(["Older"]);
    expect((await find_candidate_logins("001", "5072")).map((row) => row.test_name)).toEqual(["Newer"]);
  });

  it.each([
    ["a trailing space", "001", "5072 "],
    ["a wrong password", "001", "5073"],
    ["another roll", "002", "5072"],
  ])("finds nothing for %s", async (_case, roll, password) => {
    const test = await make_test("T");
    await add_candidate(input(test, { roll_number: "001" }));
    expect(await find_candidate_logins(roll, password)).toEqual([]);
  });

  it("never returns a candidate without a password or without an assignment", async () => {
    const test = await make_test("T");
    await add_candidate(input(test, { roll_number: "001" }));
    await add_candidate(input(test, { roll_number: "002" }));
    await fixture.db.execute("UPDATE candidate SET password_hash = NULL WHERE roll_number = '001'");
    await fixture.db.execute(
      "DELETE FROM candidate_exam WHERE candidate_id = (SELECT id FROM candidate WHERE roll_number = '002')",
    );
    expect(await find_candidate_logins("001", "")).toEqual([]);
    expect(await find_candidate_logins("002", "5072")).toEqual([]);
  });
});

describe("the candidate's own edit", () => {
  it("stores the five fields trimmed and touches nothing else", async () => {
    const test = await make_test("T");
    await add_candidate(input(test));
    const [before] = await stored_candidates();
    await update_candidate_profile(before.id as number, {
      name_english: "  Asha V.  ",
      name_hindi: " आशा ",
      mobile_number: " 9000000000 ",
      place_name: " Ajmer ",
      remark: "  left-handed ",
    });
    const [after] = await stored_candidates();
    expect(after).toEqual({
      ...before,
      name_english: "Asha V.",
      name_hindi: "आशा",
      mobile_number: "9000000000",
      place_name: "Ajmer",
      remark: "left-handed",
    });
  });

  it.each([
    ["name_english", "Name (English) cannot be empty."],
    ["mobile_number", "Mobile number cannot be empty."],
  ])("refuses a blank %s with %j", async (field, message) => {
    const test = await make_test("T");
    await add_candidate(input(test));
    const [before] = await stored_candidates();
    const fields = {
      name_english: "A",
      name_hindi: "",
      mobile_number: "1",
      place_name: "P",
      remark: "",
      [field]: "  ",
    };
    await expect(update_candidate_profile(before.id as number, fields)).rejects.toThrow(message);
    expect(await stored_candidates()).toEqual([before]);
  });
});

describe("deleting a candidate", () => {
  it("removes their sessions' saved text and results, the sessions, the assignment and them; practice stays", async () => {
    const test = await make_test("T");
    await add_candidate(input(test, { roll_number: "001" }));
    await add_candidate(input(test, { roll_number: "002", name_english: "Keeps" }));
    const [gone, kept] = (await stored_candidates()).map((row) => row.id as number);
    for (const candidate_id of [gone, gone, kept]) {
      const { lastInsertId: session_id } = await fixture.db.execute(
        "INSERT INTO exam_session (candidate_id, test_id, status) VALUES ($1, $2, 'Completed')",
        [candidate_id, test.test_id],
      );
      await fixture.db.execute("INSERT INTO exam_autosave (session_id, typed_text) VALUES ($1, 'abc')", [session_id]);
      await fixture.db.execute("INSERT INTO result (session_id, typed_text) VALUES ($1, 'abc')", [session_id]);
    }
    await fixture.db.execute("INSERT INTO practice_result (candidate_id, typist_name) VALUES ($1, 'Asha')", [gone]);

    await delete_candidate(gone);

    const owners = (table: string) =>
      fixture.db.select<{ candidate_id: number }>(
        `SELECT s.candidate_id FROM ${table} t JOIN exam_session s ON s.id = t.session_id`,
      );
    expect(await owners("exam_autosave")).toEqual([{ candidate_id: kept }]);
    expect(await owners("result")).toEqual([{ candidate_id: kept }]);
    expect(await count("exam_autosave")).toBe(1);
    expect(await count("result")).toBe(1);
    expect(await fixture.db.select("SELECT candidate_id FROM exam_session")).toEqual([{ candidate_id: kept }]);
    expect(await fixture.db.select("SELECT candidate_id FROM candidate_exam")).toEqual([{ candidate_id: kept }]);
    expect((await stored_candidates()).map((row) => row.id)).toEqual([kept]);
    expect(await fixture.db.select("SELECT candidate_id FROM practice_result")).toEqual([{ candidate_id: gone }]);
  });

  // Deleting under a running exam would let it go on writing for a candidate who no longer exists.
  it.each([
    { case: "an 'In Progress' session", session: "In Progress", assignment: "In Progress", refused: true },
    { case: "a paused session", session: "Paused", assignment: "In Progress", refused: true },
    {
      case: "an abandoned session whose status the admin set back",
      session: "In Progress",
      assignment: "Not Started",
      refused: false,
    },
    { case: "only a completed session", session: "Completed", assignment: "Completed", refused: false },
  ])("with $case is refused: $refused", async ({ session, assignment, refused }) => {
    const test = await make_test("T");
    await add_candidate(input(test));
    const [{ id }] = await fixture.db.select<{ id: number }>("SELECT id FROM candidate");
    await fixture.db.execute("UPDATE candidate_exam SET status = $1", [assignment]);
    const { lastInsertId: session_id } = await fixture.db.execute(
      "INSERT INTO exam_session (candidate_id, test_id, status) VALUES ($1, $2, $3)",
      [id, test.test_id, session],
    );
    await fixture.db.execute("INSERT INTO exam_autosave (session_id, typed_text) VALUES ($1, 'abc')", [session_id]);
    if (refused) {
      await expect(delete_candidate(id)).rejects.toThrow(CANDIDATE_IN_EXAM_MESSAGE);
      expect([await count("candidate"), await count("candidate_exam"), await count("exam_session")]).toEqual([1, 1, 1]);
      expect(await count("exam_autosave")).toBe(1);
    } else {
      await delete_candidate(id);
      expect([await count("candidate"), await count("candidate_exam"), await count("exam_session")]).toEqual([0, 0, 0]);
      expect(await count("exam_autosave")).toBe(0);
    }
  });

  it("cut part-way, deletes nothing; the rows of a candidate row already gone are cleared", async () => {
    const test = await make_test("T");
    await add_candidate(input(test));
    const [{ id }] = await fixture.db.select<{ id: number }>("SELECT id FROM candidate");
    await fixture.db.execute(
      "CREATE TRIGGER refuse_delete BEFORE DELETE ON candidate_exam BEGIN SELECT RAISE(ABORT, 'disk is full'); END",
    );
    try {
      await expect(delete_candidate(id)).rejects.toMatch(/disk is full/);
    } finally {
      await fixture.db.execute("DROP TRIGGER refuse_delete");
    }
    expect([await count("candidate"), await count("candidate_exam")]).toEqual([1, 1]);

    await fixture.db.execute("DELETE FROM candidate");
    await delete_candidate(id);
    expect(await count("candidate_exam")).toBe(0);
  });
});

describe("database failures", () => {
  // A cut between the two inserts once left a candidate without an assignment, whom the roll check could not see.
  it("never leave a candidate without the assignment added with them", async () => {
    const test = await make_test("T");
    await fixture.db.execute(
      "CREATE TRIGGER refuse_assignment BEFORE INSERT ON candidate_exam BEGIN SELECT RAISE(ABORT, 'disk is full'); END",
    );
    try {
      await expect(add_candidate(input(test))).rejects.toMatch(/disk is full/);
    } finally {
      await fixture.db.execute("DROP TRIGGER refuse_assignment");
    }
    expect(await count("candidate")).toBe(0);
    await add_candidate(input(test));
    await expect(add_candidate(input(test, { name_english: "Twin" }))).rejects.toThrow(/already used by Asha Verma/);
    expect(await count("candidate")).toBe(1);
  });

  it("end the call with the host's text", async () => {
    const test = await make_test("T");
    await fixture.db.execute("ALTER TABLE candidate_exam RENAME TO candidate_exam_away");
    try {
      await expect(add_candidate(input(test))).rejects.toMatch(/no such table: candidate_exam/);
      await expect(list_candidates()).rejects.toMatch(/no such table: candidate_exam/);
    } finally {
      await fixture.db.execute("ALTER TABLE candidate_exam_away RENAME TO candidate_exam");
    }
  });
});
