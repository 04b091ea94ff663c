import { execFileSync } from "node:child_process";
import { join } from "node:path";
import { beforeEach, describe, expect, it } from "vitest";
import { use_ready_database } from "@/testing/ready_database";
import { clear_report_tables, seed_result, seed_test } from "@/testing/seed_exam_results";
import { create_exam_session, submit_exam_result } from "@/exam/session/exam_records";
import { reopen_candidate_exam } from "@/setup/candidates/reopen_exam";
import { compute_typing_result } from "@/typing/scorer";
import { QUALIFICATION_FILTER_ALL } from "@/exam/evaluation/evaluation_figures";
import { exam_status_counts, list_exam_results } from "./exam_results";
import { NO_FILTERS } from "./results_filters";
import { results_export_records } from "./results_export";
import { read_filtered_results, summarise_results_query } from "./results_query";
import { summarise_results } from "./results_summary";

const score = compute_typing_result("the cat sat on the mat", "the cat sat", 60);

describe("re-opened attempts keep one current result per candidate and test", () => {
  const fixture = use_ready_database();
  beforeEach(clear_report_tables);

  /** The database file read by the sqlite3 program, not through the program's own bridge. */
  const sqlite = (sql: string) =>
    JSON.parse(
      execFileSync("sqlite3", ["-json", join(fixture.host.data_folder, "typingtest.db"), sql]).toString() || "[]",
    ) as Record<string, unknown>[];

  async function completed_candidate(roll_number: string) {
    const test = await seed_test("Final Test", ["Batch One"]);
    const ids = await seed_result({ test_id: test.test_id, batch_id: test.batch_ids[0], roll_number });
    const [{ id: exam_id }] = await fixture.db.select<{ id: number }>(
      "SELECT id FROM candidate_exam WHERE candidate_id = $1",
      [ids.candidate_id],
    );
    return { ...ids, test_id: test.test_id, batch_id: test.batch_ids[0], exam_id };
  }

  async function take_again(seeded: Awaited<ReturnType<typeof completed_candidate>>, text: string) {
    const session = await create_exam_session(seeded.candidate_id, seeded.test_id, seeded.batch_id, 600);
    await submit_exam_result(session, seeded.exam_id, 0, text, score);
    return session.id;
  }

  it("re-opening sets the old result aside, and the next submit is the one current result", async () => {
    const seeded = await completed_candidate("101");
    await reopen_candidate_exam(seeded.exam_id, "Not Started");
    expect(sqlite("SELECT status FROM candidate_exam")).toEqual([{ status: "Not Started" }]);
    const current_of = (test: string) =>
      read_filtered_results({
        filters: { ...NO_FILTERS, test },
        qualification: QUALIFICATION_FILTER_ALL,
        with_superseded: false,
      });
    expect(await current_of(String(seeded.test_id))).toEqual([]);

    const new_session = await take_again(seeded, "the cat sat");
    const stored = sqlite(
      "SELECT session_id, superseded_on IS NOT NULL AS superseded, typed_text FROM result ORDER BY id",
    );
    expect(stored).toEqual([
      { session_id: seeded.session_id, superseded: 1, typed_text: "typed" },
      { session_id: new_session, superseded: 0, typed_text: "the cat sat" },
    ]);
    const rows = await list_exam_results();
    expect(rows.map((row) => row.superseded)).toEqual([1, 0]);
    const current = await current_of(String(seeded.test_id));
    expect(current.map((row) => row.session_id)).toEqual([new_session]);
    // "Results" and "Candidates done" agree, and the export carries the current result alone.
    const tiles = summarise_results(
      await summarise_results_query({
        filters: { ...NO_FILTERS, test: String(seeded.test_id) },
        qualification: QUALIFICATION_FILTER_ALL,
        with_superseded: false,
      }),
      String(seeded.test_id),
      await exam_status_counts(),
    );
    expect(tiles.map((tile) => tile.value).slice(0, 1)).toEqual(["1"]);
    expect(tiles.at(-1)).toMatchObject({ label: "Candidates done", value: "1 / 1" });
    expect(results_export_records(current)).toHaveLength(1);
  });

  it("a second submit for the same test sets aside the candidate's earlier result even without a re-opening", async () => {
    // As a status changed by hand before re-opening asked first would have left it.
    const seeded = await completed_candidate("102");
    const other = await completed_candidate("103");
    await take_again(seeded, "the cat");
    expect(
      sqlite(
        "SELECT s.candidate_id, COUNT(*) AS current FROM result r JOIN exam_session s ON s.id = r.session_id" +
          " WHERE r.superseded_on IS NULL GROUP BY s.candidate_id ORDER BY s.candidate_id",
      ),
    ).toEqual([
      { candidate_id: seeded.candidate_id, current: 1 },
      { candidate_id: other.candidate_id, current: 1 },
    ]);
    expect(sqlite("SELECT COUNT(*) AS n FROM result")).toEqual([{ n: 3 }]);
  });

  it("re-opening a missing assignment changes nothing", async () => {
    const seeded = await completed_candidate("104");
    await expect(reopen_candidate_exam(seeded.exam_id + 1000, "Not Started")).rejects.toBeTruthy();
    expect(sqlite("SELECT superseded_on FROM result")).toEqual([{ superseded_on: null }]);
  });
});
