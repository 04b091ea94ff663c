import { beforeEach, describe, expect, it, vi } from "vitest";
import type { DatabaseHandle } from "@/platform/database";
import { use_ready_database } from "@/testing/ready_database";
import {
  create_test,
  delete_test,
  get_test_with_details,
  list_tests,
  REMOVED_BATCH_HAS_CANDIDATES,
  update_test,
  type TestBatchEntry,
  type TestInput,
} from "./test_records";
import { clear_recorded_data } from "@/testing/clear_tables";

const fixture = use_ready_database();
let db: DatabaseHandle;
beforeEach(async () => {
  db = fixture.db;
  await clear_recorded_data(db);
});

const INPUT: TestInput = {
  test_name: "Typing Test 1",
  test_date: "2026-03-14",
  duration_minutes: 10,
  time_display_mode: "mmss",
};
// A test stored without conduct settings reads them as NULL, which the exam takes as today's behaviour.
const NO_CONDUCT = {
  backspace_mode: null,
  highlight_current_word: null,
  colour_mistakes: null,
  lock_after_last_word: null,
  hindi_keyboard: "legacy",
  keyboard_chart_before_exam: null,
};
// Candidates may pause a new test, without limits, until the invigilator sets them.
const DEFAULT_PAUSE = { pause_allowed: 1, pause_max_count: null, pause_max_minutes: null };
// The identity every test row carries so packs can match it on other seats.
const TRAVELLING = { global_id: expect.stringMatching(/^[0-9a-f]{32}$/), centre_seat_id: null };
const batch = (batch_name: string, batch_start_time: string, batch_end_time: string): TestBatchEntry => ({
  batch_name,
  batch_start_time,
  batch_end_time,
});
const THREE_BATCHES = [
  batch("Batch One", "09:00", "10:00"),
  batch("Batch Two", "10:30", "11:30"),
  batch("Batch Three", "12:00", "13:00"),
];
const TWO_INVIGILATORS = [
  { invigilator_name: "R. Sharma", post_name: "Senior Invigilator" },
  { invigilator_name: "  A. Khan ", post_name: " " },
];

async function assign(test_id: number, batch_id: number, status: string | null) {
  await db.execute("INSERT INTO candidate_exam (candidate_id, test_id, batch_id, status) VALUES ($1, $2, $3, $4)", [
    1,
    test_id,
    batch_id,
    status,
  ]);
}

/** Records the SQL text of every statement sent while the action runs. */
async function statements_of(action: () => Promise<unknown>): Promise<string[]> {
  const invoke = vi.spyOn(fixture.host, "invoke");
  try {
    await action().catch(() => undefined);
    return invoke.mock.calls
      .filter(([command]) => command.startsWith("plugin:sql|") && command !== "plugin:sql|load")
      .flatMap(([command, args]) =>
        command === "plugin:sql|batch"
          ? (args as { statements: { query: string }[] }).statements.map(({ query }) => `batch: ${query}`)
          : [(args as { query: string }).query],
      );
  } finally {
    invoke.mockRestore();
  }
}

describe("create_test and reading tests", () => {
  it("lists nothing on an empty database", async () => {
    expect(await list_tests()).toEqual([]);
  });

  it("stores the test, its batches and invigilators in list order, and lists newest first with counts", async () => {
    const first = await create_test(INPUT, THREE_BATCHES, TWO_INVIGILATORS);
    const second = await create_test(
      { ...INPUT, test_name: "Second", time_display_mode: "percentage" },
      THREE_BATCHES.slice(0, 1),
      [],
    );
    expect(second).toBeGreaterThan(first);

    expect(await list_tests()).toEqual([
      {
        id: second,
        ...INPUT,
        test_name: "Second",
        time_display_mode: "percentage",
        question_paper_id: null,
        evaluation_rules_id: "standard",
        qualifying_limits: null,
        ...NO_CONDUCT,
        ...DEFAULT_PAUSE,
        ...TRAVELLING,
        batch_count: 1,
        invigilator_count: 0,
      },
      {
        id: first,
        ...INPUT,
        question_paper_id: null,
        evaluation_rules_id: "standard",
        qualifying_limits: null,
        ...NO_CONDUCT,
        ...DEFAULT_PAUSE,
        ...TRAVELLING,
        batch_count: 3,
        invigilator_count: 2,
      },
    ]);

    const details = await get_test_with_details(first);
    expect(details).toMatchObject({ id: first, ...INPUT, question_paper_id: null });
    expect(
      details?.batches.map(({ test_id, batch_name, batch_start_time, batch_end_time }) => ({
        test_id,
        ...batch(batch_name, batch_start_time, batch_end_time),
      })),
    ).toEqual(THREE_BATCHES.map((entry) => ({ test_id: first, ...entry })));
    // Names are stored as typed, blanks included.
    expect(details?.invigilators.map(({ invigilator_name, post_name }) => ({ invigilator_name, post_name }))).toEqual(
      TWO_INVIGILATORS,
    );
  });

  it("gives null for a missing test after one statement", async () => {
    const sent = await statements_of(async () => expect(await get_test_with_details(404)).toBeNull());
    expect(sent).toEqual(["SELECT * FROM test_master WHERE id = $1"]);
  });

  it("keeps every value a parameter, so quotes and SQL in names are stored as text", async () => {
    const name = "Robert'); DROP TABLE test_master; --";
    const id = await create_test(
      { ...INPUT, test_name: name },
      [batch("Batch 'One'", "09:00", "10:00")],
      [{ invigilator_name: "O'Brien", post_name: "x".repeat(5000) }],
    );
    const details = await get_test_with_details(id);
    expect(details?.test_name).toBe(name);
    expect(details?.batches[0].batch_name).toBe("Batch 'One'");
    expect(details?.invigilators[0]).toMatchObject({ invigilator_name: "O'Brien", post_name: "x".repeat(5000) });
  });
});

describe("update_test", () => {
  it("renames and retimes kept batches in place, keeping their ids and assignments", async () => {
    const id = await create_test(INPUT, THREE_BATCHES, TWO_INVIGILATORS);
    const before = (await get_test_with_details(id))!;
    await assign(id, before.batches[1].id, "Completed");

    const kept = before.batches.map((stored, i) => ({
      ...stored,
      batch_name: `Slot ${i}`,
      batch_start_time: "14:00",
      batch_end_time: "15:00",
    }));
    const added = batch("Batch Four", "16:00", "17:00");
    await update_test(
      id,
      { ...INPUT, test_name: "Renamed", duration_minutes: 600, time_display_mode: "percentage" },
      [...kept, added],
      TWO_INVIGILATORS,
    );

    const after = (await get_test_with_details(id))!;
    expect(after).toMatchObject({
      test_name: "Renamed",
      duration_minutes: 600,
      time_display_mode: "percentage",
      question_paper_id: null,
    });
    expect(after.batches.slice(0, 3)).toEqual(kept);
    expect(after.batches[3]).toMatchObject({ test_id: id, ...added });
    expect(after.batches[3].id).toBeGreaterThan(before.batches[2].id);
    expect(await db.select("SELECT batch_id FROM candidate_exam")).toEqual([{ batch_id: before.batches[1].id }]);
  });

  it("deletes a removed batch without assignments and keeps the others' ids", async () => {
    const id = await create_test(INPUT, THREE_BATCHES, []);
    const stored = (await get_test_with_details(id))!.batches;
    await update_test(
      id,
      INPUT,
      [
        { ...stored[0], batch_start_time: "08:00" },
        { ...stored[1], batch_end_time: "12:00" },
      ],
      [],
    );
    const after = (await get_test_with_details(id))!.batches;
    expect(after.map((row) => row.id)).toEqual([stored[0].id, stored[1].id]);
    expect(after.map((row) => [row.batch_start_time, row.batch_end_time])).toEqual([
      ["08:00", "10:00"],
      ["10:30", "12:00"],
    ]);
  });

  it.each(["Completed", "Pending", null])(
    "refuses to remove a batch with one %j assignment before writing anything",
    async (status) => {
      const id = await create_test(INPUT, THREE_BATCHES, TWO_INVIGILATORS);
      const before = (await get_test_with_details(id))!;
      await assign(id, before.batches[2].id, status);

      const sent = await statements_of(() =>
        expect(
          update_test(
            id,
            { test_name: "Changed", test_date: "2027-01-01", duration_minutes: 5, time_display_mode: "percentage" },
            before.batches.slice(0, 2),
            [],
          ),
        ).rejects.toThrow(REMOVED_BATCH_HAS_CANDIDATES),
      );
      expect(sent.every((query) => query.startsWith("SELECT"))).toBe(true);
      expect(await get_test_with_details(id)).toEqual(before);
    },
  );

  it("deletes and re-inserts every invigilator on each update, even unchanged ones", async () => {
    const id = await create_test(INPUT, THREE_BATCHES, TWO_INVIGILATORS);
    const before = (await get_test_with_details(id))!;
    await update_test(id, INPUT, before.batches, before.invigilators);
    const after = (await get_test_with_details(id))!;
    expect(after.invigilators.map(({ invigilator_name, post_name }) => ({ invigilator_name, post_name }))).toEqual(
      TWO_INVIGILATORS,
    );
    const old_ids = new Set(before.invigilators.map((row) => row.id));
    expect(after.invigilators.every((row) => !old_ids.has(row.id))).toBe(true);
  });

  it("sends its statements in order: read, check, then one batch of master, removals, batches, invigilators", async () => {
    const id = await create_test(INPUT, THREE_BATCHES, TWO_INVIGILATORS);
    const stored = (await get_test_with_details(id))!.batches;
    const sent = await statements_of(() =>
      update_test(id, INPUT, [stored[0], batch("Batch Two", "11:00", "12:00")], TWO_INVIGILATORS.slice(0, 1)),
    );
    expect(sent).toEqual([
      "SELECT id FROM test_batch WHERE test_id = $1",
      "SELECT COUNT(*) AS n FROM candidate_exam WHERE batch_id = $1",
      "SELECT COUNT(*) AS n FROM candidate_exam WHERE batch_id = $1",
      "batch: UPDATE test_master SET test_name = $1, test_date = $2, duration_minutes = $3, time_display_mode = $4 WHERE id = $5",
      "batch: DELETE FROM test_batch WHERE id = $1 AND NOT EXISTS (SELECT 1 FROM candidate_exam WHERE batch_id = $1)",
      "batch: DELETE FROM test_batch WHERE id = $1 AND NOT EXISTS (SELECT 1 FROM candidate_exam WHERE batch_id = $1)",
      "batch: UPDATE test_batch SET batch_name = $1, batch_start_time = $2, batch_end_time = $3 WHERE id = $4",
      "batch: INSERT INTO test_batch (test_id, batch_name, batch_start_time, batch_end_time) VALUES ($1, $2, $3, $4)",
      "batch: DELETE FROM test_invigilator WHERE test_id = $1",
      "batch: INSERT INTO test_invigilator (test_id, invigilator_name, post_name) VALUES ($1, $2, $3)",
    ]);
  });

  // A refusal at the last statement stands for a cut anywhere: the stored test must be exactly as before.
  it("cut anywhere, leaves the stored test as it was; a new test leaves no master row without its batches", async () => {
    const id = await create_test(INPUT, THREE_BATCHES, TWO_INVIGILATORS);
    const before = (await get_test_with_details(id))!;
    await db.execute(
      "CREATE TRIGGER refuse_invigilator BEFORE INSERT ON test_invigilator BEGIN SELECT RAISE(ABORT, 'disk is full'); END",
    );
    try {
      await expect(
        update_test(id, { ...INPUT, test_name: "Renamed" }, [before.batches[0]!], TWO_INVIGILATORS),
      ).rejects.toMatch(/disk is full/);
      await expect(create_test(INPUT, THREE_BATCHES, TWO_INVIGILATORS)).rejects.toMatch(/disk is full/);
    } finally {
      await db.execute("DROP TRIGGER refuse_invigilator");
    }
    expect(await get_test_with_details(id)).toEqual(before);
    expect((await list_tests()).map((row) => row.id)).toEqual([id]);
    expect(await db.select("SELECT COUNT(*) AS n FROM test_batch")).toEqual([{ n: 3 }]);
  });
});

describe("delete_test", () => {
  it.each([
    [1, "This test has 1 candidate assigned. Delete or move them in Candidate Details first."],
    [2, "This test has 2 candidates assigned. Delete or move them in Candidate Details first."],
  ])("refuses with %i assignment(s) and deletes nothing", async (count, message) => {
    const id = await create_test(INPUT, THREE_BATCHES, TWO_INVIGILATORS);
    const before = (await get_test_with_details(id))!;
    for (let i = 0; i < count; i++) await assign(id, before.batches[i].id, "Pending");
    await expect(delete_test(id)).rejects.toThrow(message);
    expect(await get_test_with_details(id)).toEqual(before);
  });

  it("removes the test with its batches and invigilators, leaving other tests and results", async () => {
    const doomed = await create_test(INPUT, THREE_BATCHES, TWO_INVIGILATORS);
    const other = await create_test(INPUT, THREE_BATCHES.slice(0, 1), TWO_INVIGILATORS.slice(0, 1));
    await db.execute("INSERT INTO exam_session (test_id) VALUES ($1)", [doomed]);
    await delete_test(doomed);
    expect(await get_test_with_details(doomed)).toBeNull();
    expect(await db.select("SELECT COUNT(*) AS n FROM test_batch WHERE test_id = $1", [doomed])).toEqual([{ n: 0 }]);
    expect(await db.select("SELECT COUNT(*) AS n FROM test_invigilator WHERE test_id = $1", [doomed])).toEqual([
      { n: 0 },
    ]);
    expect((await list_tests()).map((row) => [row.id, row.batch_count, row.invigilator_count])).toEqual([
      [other, 1, 1],
    ]);
    expect(await db.select("SELECT COUNT(*) AS n FROM exam_session WHERE test_id = $1", [doomed])).toEqual([{ n: 1 }]);
  });

  it("succeeds for an id that no test has and changes nothing", async () => {
    const id = await create_test(INPUT, THREE_BATCHES, TWO_INVIGILATORS);
    const before = await list_tests();
    await expect(delete_test(id + 100)).resolves.toBeUndefined();
    expect(await list_tests()).toEqual(before);
  });
});
