import { beforeEach, describe, expect, it } from "vitest";
import { use_ready_database } from "@/testing/ready_database";
import { clear_report_tables, seed_assignments, seed_result, seed_test } from "@/testing/seed_exam_results";
import { exam_status_counts, list_exam_results, list_invigilators, load_typed_text } from "./exam_results";

describe("report data against the real host", () => {
  const fixture = use_ready_database();
  beforeEach(clear_report_tables);

  it("lists the newest test first, batches in creation order, rolls ascending, a deleted test last", async () => {
    const older = await seed_test("Old Test", ["Batch One", "Batch Two"]);
    const newer = await seed_test("New Test", ["Batch One"]);
    const gone = await seed_test("Gone Test", ["Batch One"]);
    await seed_result({ test_id: older.test_id, batch_id: older.batch_ids[1], roll_number: "002" });
    await seed_result({ test_id: gone.test_id, batch_id: gone.batch_ids[0], roll_number: "001" });
    await seed_result({ test_id: older.test_id, batch_id: older.batch_ids[0], roll_number: "010" });
    await seed_result({ test_id: older.test_id, batch_id: older.batch_ids[0], roll_number: "003" });
    await seed_result({ test_id: newer.test_id, batch_id: newer.batch_ids[0], roll_number: "005" });
    // A batch removed from a test sorts before the test's remaining batches.
    await seed_result({ test_id: older.test_id, batch_id: 999, roll_number: "004" });
    await fixture.db.execute("DELETE FROM test_batch WHERE test_id = $1", [gone.test_id]);
    await fixture.db.execute("DELETE FROM test_master WHERE id = $1", [gone.test_id]);

    const rows = await list_exam_results();
    expect(rows.map((row) => [row.test_name, row.batch_name, row.roll_number])).toEqual([
      ["New Test", "Batch One", "005"],
      ["Old Test", null, "004"],
      ["Old Test", "Batch One", "003"],
      ["Old Test", "Batch One", "010"],
      ["Old Test", "Batch Two", "002"],
      [null, null, "001"],
    ]);
    const deleted = rows.at(-1)!;
    expect(deleted).toMatchObject({
      test_id: gone.test_id,
      test_date: null,
      batch_id: null,
      batch_start_time: null,
      batch_end_time: null,
    });
  });

  it("carries every column of the row, the candidate's as now and the session's test and batch", async () => {
    const test = await seed_test("Final Test 2", ["Batch One"], "2026-04-01");
    const ids = await seed_result({
      test_id: test.test_id,
      batch_id: test.batch_ids[0],
      roll_number: "007",
      name_english: "ASHA VERMA",
      name_hindi: "आशा वर्मा",
      place_name: "Jaipur",
      language: "Hindi",
      net_wpm: 41.25,
      accuracy_percentage: 97.5,
      typed_text: null,
    });
    await fixture.db.execute("UPDATE candidate SET remark = 'late', batch_id = NULL WHERE id = $1", [ids.candidate_id]);

    expect(await list_exam_results()).toEqual([
      {
        result_id: ids.result_id,
        session_id: ids.session_id,
        candidate_id: ids.candidate_id,
        roll_number: "007",
        name_english: "ASHA VERMA",
        name_hindi: "आशा वर्मा",
        language: "Hindi",
        place_name: "Jaipur",
        test_id: test.test_id,
        test_name: "Final Test 2",
        test_date: "2026-04-01",
        batch_id: test.batch_ids[0],
        batch_name: "Batch One",
        batch_start_time: "09:00",
        batch_end_time: "09:30",
        remark: "late",
        gross_wpm: 43.25,
        net_wpm: 41.25,
        accuracy_percentage: 97.5,
        total_characters: 500,
        correct_characters: 480,
        incorrect_characters: 20,
        completed_on: "2026-03-05T04:10:00.000Z",
        has_typed_text: 0,
        extra_minutes: 0,
        superseded: 0,
        pause_count: 0,
        paused_seconds: 0,
        // Made here: this seat's, named "This PC" until the admin names it.
        seat_id: (await fixture.db.select<{ seat_id: string }>("SELECT seat_id FROM seat_identity"))[0]!.seat_id,
        seat_name: "This PC",
        evaluation: null,
      },
    ]);
  });

  it("gives each result its attempt's number of pauses and paused time, a pause never ended counting none", async () => {
    const test = await seed_test("T", ["Batch One"]);
    const paused = await seed_result({ test_id: test.test_id, batch_id: test.batch_ids[0], roll_number: "001" });
    await seed_result({ test_id: test.test_id, batch_id: test.batch_ids[0], roll_number: "002" });
    for (const [paused_at, resumed_at] of [
      ["2026-03-05T04:01:00.000Z", "2026-03-05T04:02:00.400Z"],
      ["2026-03-05T04:05:10.000Z", "2026-03-05T04:05:40.000Z"],
      ["2026-03-05T04:08:00.000Z", null],
    ]) {
      await fixture.db.execute("INSERT INTO exam_pause (session_id, paused_at, resumed_at) VALUES ($1, $2, $3)", [
        paused.session_id,
        paused_at,
        resumed_at,
      ]);
    }
    const rows = await list_exam_results();
    expect(rows.map((row) => [row.roll_number, row.pause_count, row.paused_seconds])).toEqual([
      ["001", 3, 90],
      ["002", 0, 0],
    ]);
  });

  it("keeps every digit of a stored score and a missing one as null", async () => {
    const test = await seed_test("T", ["Batch One"]);
    const { result_id } = await seed_result({
      test_id: test.test_id,
      batch_id: test.batch_ids[0],
      roll_number: "001",
      net_wpm: 100 / 3,
      accuracy_percentage: 0.1 + 0.2,
    });
    await seed_result({
      test_id: test.test_id,
      batch_id: test.batch_ids[0],
      roll_number: "002",
      net_wpm: null,
      accuracy_percentage: null,
    });
    // The evaluation's figures, read with the row, keep theirs too.
    await fixture.db.execute(
      `INSERT INTO result_evaluation (result_id, rules_id, error_percent, speed_wpm, final_mistakes, qualified,
         needs_review) VALUES ($1, 'standard', $2, $3, $4, NULL, 1)`,
      [result_id, 100 / 3, 0.1 + 0.2, 2.5],
    );
    const rows = await list_exam_results();
    expect(rows.map((row) => [row.gross_wpm, row.net_wpm, row.accuracy_percentage])).toEqual([
      [100 / 3 + 2, 100 / 3, 0.1 + 0.2],
      [null, null, null],
    ]);
    expect(rows.map((row) => row.evaluation)).toEqual([
      {
        evaluation_id: expect.any(Number) as number,
        rules_id: "standard",
        error_percent: 100 / 3,
        speed_wpm: 0.1 + 0.2,
        final_mistakes: 2.5,
        qualified: null,
        needs_review: true,
      },
      null,
    ]);
  });

  it("reads a result's typed text on its own, empty when it was never stored or the result is gone", async () => {
    const test = await seed_test("T", ["Batch One"]);
    const kept = await seed_result({ test_id: test.test_id, batch_id: test.batch_ids[0], roll_number: "001" });
    const old = await seed_result({
      test_id: test.test_id,
      batch_id: test.batch_ids[0],
      roll_number: "002",
      typed_text: null,
    });
    expect((await list_exam_results()).map((row) => row.has_typed_text)).toEqual([1, 0]);
    expect(await load_typed_text(kept.result_id)).toBe("typed");
    expect(await load_typed_text(old.result_id)).toBe("");
    expect(await load_typed_text(9999)).toBe("");
  });

  it("leaves out a result whose candidate or session is gone", async () => {
    const test = await seed_test("T", ["Batch One"]);
    const kept = await seed_result({ test_id: test.test_id, batch_id: test.batch_ids[0], roll_number: "001" });
    const no_candidate = await seed_result({ test_id: test.test_id, batch_id: test.batch_ids[0], roll_number: "002" });
    const no_session = await seed_result({ test_id: test.test_id, batch_id: test.batch_ids[0], roll_number: "003" });
    await fixture.db.execute("DELETE FROM candidate WHERE id = $1", [no_candidate.candidate_id]);
    await fixture.db.execute("DELETE FROM exam_session WHERE id = $1", [no_session.session_id]);
    expect((await list_exam_results()).map((row) => row.result_id)).toEqual([kept.result_id]);
  });

  it("counts assignments and completions per test as numbers", async () => {
    const first = await seed_test("A", []);
    const second = await seed_test("B", []);
    await seed_assignments(first.test_id, ["Completed", "Completed", "Completed", ...Array(7).fill("Pending")]);
    await seed_assignments(second.test_id, ["In Progress"]);
    const counts = await exam_status_counts();
    expect(counts.sort((a, b) => a.test_id - b.test_id)).toEqual([
      { test_id: first.test_id, total: 10, completed: 3 },
      { test_id: second.test_id, total: 1, completed: 0 },
    ]);
  });

  it("lists a test's invigilators in the order they were added", async () => {
    const test = await seed_test("T", []);
    const other = await seed_test("U", []);
    for (const [test_id, name, post] of [
      [test.test_id, "R. Sharma", "Clerk"],
      [other.test_id, "Not Here", "Peon"],
      [test.test_id, "A. Gupta", "Supervisor"],
    ] as const)
      await fixture.db.execute(
        "INSERT INTO test_invigilator (test_id, invigilator_name, post_name) VALUES ($1, $2, $3)",
        [test_id, name, post],
      );
    expect(await list_invigilators(test.test_id)).toEqual([
      { invigilator_name: "R. Sharma", post_name: "Clerk" },
      { invigilator_name: "A. Gupta", post_name: "Supervisor" },
    ]);
    expect(await list_invigilators(null)).toEqual([]);
  });
});
