import { beforeAll, describe, expect, it } from "vitest";
import { use_ready_database } from "@/testing/ready_database";
import { clear_report_tables, seed_result, seed_test } from "@/testing/seed_exam_results";
import { QUALIFICATION_FILTER_ALL } from "@/exam/evaluation/evaluation_figures";
import { ALL_FILTER_VALUE, type ExamStatusCount } from "./exam_results";
import { NO_FILTERS, type ResultFilters } from "./results_filters";
import {
  batch_choices_query,
  read_filtered_results,
  read_results_window,
  seat_choices_query,
  summarise_results_query,
  type ResultsQuery,
} from "./results_query";
import { one_decimal, summarise_results } from "./results_summary";

const fixture = use_ready_database();
const SEAT_A = "a".repeat(32);
const SEAT_B = "b".repeat(32);

// Five results, numbered in list order: the newest test (batches made Batch Two first) first, then the older test,
// then a deleted test's; a sixth, superseded, is listed only on request. Each stored evaluation is under the rule
// set its test uses unless said otherwise.
const RESULTS: Array<{
  test: "newer" | "older" | "gone";
  batch: number;
  roll: string;
  name: string;
  place: string | null;
  net: number | null;
  accuracy: number | null;
  hindi?: string;
  // `replaces`: an earlier evaluation under the same rule set said this; the newest one counts.
  evaluation?: { qualified: number | null; needs_review: number; rules_id?: string; replaces?: number };
  superseded?: true;
}> = [
  {
    test: "newer",
    batch: 0,
    roll: "001",
    name: "RAVI KUMAR",
    place: "Ajmer",
    net: 40,
    accuracy: 95,
    evaluation: { qualified: 1, needs_review: 0 },
  },
  {
    test: "newer",
    batch: 1,
    roll: "002",
    name: "Sunita",
    place: "Jaipur",
    net: 30,
    accuracy: 90,
    hindi: "सुनीता",
    evaluation: { qualified: 0, needs_review: 0, replaces: 1 },
  },
  {
    test: "older",
    batch: 0,
    roll: "003",
    name: "Mohan",
    place: "Kota",
    net: 20.25,
    accuracy: 80,
    evaluation: { qualified: null, needs_review: 1 },
  },
  {
    test: "older",
    batch: 1,
    roll: "004",
    name: "Geeta",
    place: null,
    net: null,
    accuracy: null,
    evaluation: { qualified: 1, needs_review: 0, rules_id: "other" },
  },
  { test: "gone", batch: 0, roll: "005", name: "Old Timer", place: "Jaipur", net: 50, accuracy: 100 },
  { test: "older", batch: 0, roll: "006", name: "Retaken", place: "Kota", net: 99, accuracy: 99, superseded: true },
];

// Result id → its number above.
const numbers = new Map<number, number>();
const tests: Record<string, number> = {};
const numbered = (rows: { result_id: number }[]) => rows.map((row) => numbers.get(row.result_id));

beforeAll(async () => {
  await clear_report_tables();
  const older = await seed_test("Older", ["Batch One", "Morning"]);
  const newer = await seed_test("Newer", ["Batch Two", "Batch One"]);
  const gone = await seed_test("Gone", ["Batch One"]);
  const seeded = { older, newer, gone };
  Object.assign(tests, { older: older.test_id, newer: newer.test_id });
  for (const [index, entry] of RESULTS.entries()) {
    const test = seeded[entry.test];
    const { result_id } = await seed_result({
      test_id: test.test_id,
      batch_id: test.batch_ids[entry.batch],
      roll_number: entry.roll,
      name_english: entry.name,
      name_hindi: entry.hindi ?? null,
      place_name: entry.place,
      net_wpm: entry.net,
      accuracy_percentage: entry.accuracy,
    });
    numbers.set(result_id, index + 1);
    await fixture.db.execute("UPDATE result SET seat_id = $1, superseded_on = $2 WHERE id = $3", [
      (index + 1) % 2 === 0 ? SEAT_B : SEAT_A,
      entry.superseded ? "2026-03-06T00:00:00.000Z" : null,
      result_id,
    ]);
    if (entry.evaluation) {
      const { qualified, needs_review, rules_id = "standard", replaces } = entry.evaluation;
      for (const said of replaces === undefined ? [qualified] : [replaces, qualified]) {
        await fixture.db.execute(
          "INSERT INTO result_evaluation (result_id, rules_id, rules_version, origin, qualified, needs_review, " +
            "error_percent) VALUES ($1, $2, 1, 'submit', $3, $4, $5)",
          [result_id, rules_id, said, needs_review, index + 0.5],
        );
      }
    }
  }
  await fixture.db.execute("INSERT INTO known_seat (seat_id, seat_name) VALUES ($1, 'Seat B')", [SEAT_B]);
  await fixture.db.execute("DELETE FROM test_batch WHERE test_id = $1", [gone.test_id]);
  await fixture.db.execute("DELETE FROM test_master WHERE id = $1", [gone.test_id]);
});

const query = (change: Partial<ResultFilters> = {}, more: Partial<ResultsQuery> = {}): ResultsQuery => ({
  filters: { ...NO_FILTERS, ...change },
  qualification: QUALIFICATION_FILTER_ALL,
  with_superseded: false,
  ...more,
});
const listed = async (wanted: ResultsQuery) => numbered((await read_results_window(wanted, 0, -1)).rows);

describe("the listed results, filtered in the database", () => {
  it.each<[string, Partial<ResultFilters>, number[]]>([
    ["nothing chosen keeps every current row in list order", {}, [1, 2, 3, 4, 5]],
    ["a test keeps only its rows", { test: "older" }, [3, 4]],
    ["a batch name under all tests matches it in every test", { batch: "Batch One" }, [2, 3]],
    ["test and batch together", { test: "newer", batch: "Batch One" }, [2]],
    ["a search in lower case finds a name in capitals", { search: "ravi" }, [1]],
    ["the search is trimmed", { search: "  KUMAR " }, [1]],
    ["the roll number is searched", { search: "003" }, [3]],
    ["the place is searched, a missing place matches nothing", { search: "jaipur" }, [2, 5]],
    ["the Hindi name is not searched", { search: "सुनीता" }, []],
    ["a search text with a wildcard's character is taken as it is", { search: "%" }, []],
    ["search within a test", { test: "newer", search: "jaipur" }, [2]],
    ["a test with no results", { test: "999" }, []],
    ["a seat keeps only its results", { seat: SEAT_B }, [2, 4]],
    ["a seat within a test", { test: "older", seat: SEAT_A }, [3]],
  ])("%s", async (_, change, expected) => {
    const test = change.test && change.test in tests ? String(tests[change.test]) : change.test;
    expect(await listed(query({ ...change, ...(test ? { test } : {}) }))).toEqual(expected);
  });

  it.each<[string, number[]]>([
    [QUALIFICATION_FILTER_ALL, [1, 2, 3, 4, 5]],
    ["Qualified", [1]],
    ["Not qualified", [2]],
    ["Needs review", [3]],
    // Evaluated only under another rule set than its test's, or never.
    ["Not evaluated", [4, 5]],
  ])("the Result choice %s", async (qualification, expected) => {
    expect(await listed(query({}, { qualification }))).toEqual(expected);
  });

  it("lists a superseded result only on request, in its place, and never exports it", async () => {
    expect(await listed(query({ test: String(tests.older) }, { with_superseded: true }))).toEqual([3, 6, 4]);
    expect(await listed(query({}, { with_superseded: true }))).toEqual([1, 2, 3, 6, 4, 5]);
    expect(
      numbered(await read_filtered_results(query({ test: String(tests.older) }, { with_superseded: true }))),
    ).toEqual([3, 4]);
  });

  it.each<[string, ResultsQuery]>([
    ["every result", query({}, { with_superseded: true })],
    ["a Result choice", query({}, { qualification: "Not evaluated" })],
    ["a search", query({ search: "a" }, { with_superseded: true })],
  ])(
    "reads windows of %s that fit together into the whole list, row for row, with the number listed in all",
    async (_, wanted) => {
      const whole = (await read_results_window(wanted, 0, -1)).rows;
      expect(whole.length).toBeGreaterThan(1);
      for (const [offset, limit] of [
        [0, 1],
        [0, 2],
        [1, 2],
        [2, 10],
        [whole.length, 3],
      ]) {
        const window = await read_results_window(wanted, offset, limit);
        expect(window.total).toBe(whole.length);
        expect(window.rows).toEqual(whole.slice(offset, offset + limit));
      }
    },
  );

  it("brings each row's newest evaluation under its test's rule set, none under another set", async () => {
    const rows = await read_results_window(query(), 0, -1);
    expect(
      rows.rows.map((row) => [numbers.get(row.result_id), row.evaluation?.qualified, row.evaluation?.error_percent]),
    ).toEqual([
      [1, true, 0.5],
      [2, false, 1.5],
      [3, null, 2.5],
      [4, undefined, undefined],
      [5, undefined, undefined],
    ]);
  });
});

describe("the choices", () => {
  it("offers each seat once, by name or by the start of its id", async () => {
    expect(await seat_choices_query()).toEqual([
      { value: SEAT_A, label: "aaaaaaaa" },
      { value: SEAT_B, label: "Seat B" },
    ]);
  });

  it.each<[string, string[]]>([
    [ALL_FILTER_VALUE, ["Batch Two", "Batch One", "Morning"]],
    ["older", ["Batch One", "Morning"]],
    ["newer", ["Batch Two", "Batch One"]],
    ["999", []],
  ])("offers the batches of test %s in first-seen order", async (test, names) => {
    expect(await batch_choices_query(test in tests ? String(tests[test]) : test)).toEqual(names);
  });
});

describe("summarise_results", () => {
  const counts = (): ExamStatusCount[] => [
    { test_id: tests.older, total: 10, completed: 3 },
    { test_id: tests.newer, total: 2, completed: 2 },
  ];
  const tiles = async (change: Partial<ResultFilters>, test: string) =>
    summarise_results(await summarise_results_query(query(change)), test, counts()).map(
      ({ label, value }) => `${label}: ${value}`,
    );

  it("sums up every current row, a missing score counting as 0, and a superseded one not at all", async () => {
    expect(await tiles({}, ALL_FILTER_VALUE)).toEqual([
      "Results: 5",
      "Average net WPM: 28.1",
      "Best net WPM: 50.0",
      "Average accuracy: 73.0%",
    ]);
    const older = String(tests.older);
    expect(await tiles({ test: older }, older)).toEqual([
      "Results: 2",
      "Average net WPM: 10.1",
      "Best net WPM: 20.3",
      "Candidates done: 3 / 10",
    ]);
    expect(await tiles({ test: older, search: "nobody" }, older)).toEqual([
      "Results: 0",
      "Average net WPM: —",
      "Best net WPM: —",
      "Candidates done: 3 / 10",
    ]);
    expect(await tiles({ search: "nobody" }, ALL_FILTER_VALUE)).toEqual([
      "Results: 0",
      "Average net WPM: —",
      "Best net WPM: —",
      "Average accuracy: —",
    ]);
    // A chosen test without assignments shows the average accuracy.
    expect(await tiles({ search: "ravi" }, "999")).toEqual([
      "Results: 1",
      "Average net WPM: 40.0",
      "Best net WPM: 40.0",
      "Average accuracy: 95.0%",
    ]);
  });

  it("tells whether any result is stored at all, filters aside", async () => {
    expect(await summarise_results_query(query({ search: "nobody" }))).toMatchObject({
      count: 0,
      any_current: true,
      any_stored: true,
    });
  });
});

describe("one_decimal", () => {
  it.each<[unknown, string]>([
    [41.25, "41.3"],
    [null, "0.0"],
    ["12", "12.0"],
    ["abc", "0.0"],
  ])("shows %j as %s", (value, shown) => {
    expect(one_decimal(value)).toBe(shown);
  });
});
