import { beforeEach, describe, expect, it } from "vitest";
import { use_ready_database } from "@/testing/ready_database";
import { clear_report_tables, seed_result, seed_test } from "@/testing/seed_exam_results";
import { read_workbook_bytes } from "@/testing/read_workbook";
import { save_test_evaluation, default_evaluation_choice } from "@/setup/tests/test_evaluation";
import { find_evaluation_rules } from "@/typing/evaluation/builtin_evaluation_rules";
import { list_exam_results } from "@/exam/reports/exam_results";
import { results_export_records } from "@/exam/reports/results_export";
import { NO_FILTERS } from "@/exam/reports/results_filters";
import { read_results_window } from "@/exam/reports/results_query";
import { workbook_bytes } from "@/exam/reports/workbook_bytes";
import { qualification_status, QUALIFICATION_FILTER_ALL, QUALIFICATION_FILTER_CHOICES } from "./evaluation_figures";
import { insert_result_evaluation, make_stored_evaluation, reevaluate_result } from "./result_evaluations";

const fixture = use_ready_database();
beforeEach(() => clear_report_tables());

const PASSAGE = "one two three four five six seven eight nine ten";

async function evaluated(roll_number: string, test_id: number, batch_id: number, typed: string, rules_id: string) {
  const { result_id } = await seed_result({ test_id, batch_id, roll_number, typed_text: typed });
  const evaluation = make_stored_evaluation(find_evaluation_rules(rules_id), {
    passage: PASSAGE,
    typed,
    language: "English",
    allotted_seconds: 600,
    used_seconds: 600,
  });
  await insert_result_evaluation(fixture.db, result_id, evaluation, "submit");
  return result_id;
}

describe("the report's evaluation figures", () => {
  it("shows the newest evaluation under each test's own rule set, and filters and exports by the outcome", async () => {
    const ssc = await seed_test("SSC test", ["Batch One"]);
    const plain = await seed_test("Plain test", ["Batch One"]);
    await save_test_evaluation(ssc.test_id, default_evaluation_choice("ssc-2022"));
    // All ten words: 0 %; six of ten: four omissions, 40 %, over the 7 % limit.
    const good = await evaluated("001", ssc.test_id, ssc.batch_ids[0], PASSAGE, "ssc-2022");
    const poor = await evaluated("002", ssc.test_id, ssc.batch_ids[0], "one two three four five six", "ssc-2022");
    const old = (await seed_result({ test_id: plain.test_id, batch_id: plain.batch_ids[0], roll_number: "003" }))
      .result_id;
    // An evaluation under a set the test does not choose stays out of its figures.
    await reevaluate_result(good, "rrb-2024");

    const rows = await list_exam_results();
    const of = (id: number) => rows.find((row) => row.result_id === id)?.evaluation ?? undefined;
    expect(rows.filter((row) => row.evaluation !== null).map((row) => row.result_id)).toEqual([good, poor]);
    expect(of(good)).toMatchObject({ rules_id: "ssc-2022", error_percent: 0, qualified: true });
    expect(of(poor)).toMatchObject({ rules_id: "ssc-2022", error_percent: 40, final_mistakes: 4 });
    expect([good, poor, old].map((id) => qualification_status(of(id)))).toEqual([
      "Qualified",
      "Not qualified",
      "Not evaluated",
    ]);

    // Each "Result" choice lists, in the database, exactly the rows whose own figures say so.
    for (const { value } of QUALIFICATION_FILTER_CHOICES) {
      const listed = await read_results_window(
        { filters: NO_FILTERS, qualification: value, with_superseded: false },
        0,
        -1,
      );
      const wanted = rows.filter(
        (row) => value === QUALIFICATION_FILTER_ALL || qualification_status(row.evaluation ?? undefined) === value,
      );
      expect(
        listed.rows.map((row) => row.roll_number),
        value,
      ).toEqual(wanted.map((row) => row.roll_number));
    }
    expect(rows.map((row) => qualification_status(row.evaluation ?? undefined))).toEqual([
      "Not evaluated",
      "Qualified",
      "Not qualified",
    ]);

    // The newest test comes first in the report.
    const book = read_workbook_bytes(workbook_bytes(results_export_records(rows), "Results"));
    const header = book.rows[0].map(([, value]) => value);
    const column = (name: string) => book.rows.slice(1).map((row) => row[header.indexOf(name)][1]);
    expect(column("Evaluation Rules")).toEqual(["", "ssc-2022", "ssc-2022"]);
    expect(column("Error %")).toEqual(["", 0, 40]);
    expect(column("Result")).toEqual(["", "Qualified", "Not qualified"]);
  });
});
