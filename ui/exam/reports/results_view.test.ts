import { describe, expect, it } from "vitest";
import { ALL_FILTER_VALUE, type ExamResultReportRow, type ExamStatusCount } from "./exam_results";
import { batch_choices, filter_results, NO_FILTERS, seat_choices, type ResultFilters } from "./results_filters";
import { one_decimal, summarise_results } from "./results_summary";

function row(
  result_id: number,
  test_id: number | null,
  batch_name: string | null,
  roll_number: string,
  name_english: string,
  place_name: string | null,
  net_wpm: number | null,
  accuracy_percentage: number | null,
  name_hindi: string | null = null,
): ExamResultReportRow {
  return {
    result_id,
    session_id: result_id,
    candidate_id: result_id,
    roll_number,
    name_english,
    name_hindi,
    language: "English",
    place_name,
    test_id,
    test_name: test_id === null ? null : `Test ${test_id}`,
    test_date: null,
    batch_id: null,
    batch_name,
    batch_start_time: null,
    batch_end_time: null,
    remark: null,
    // A stored NULL reaches the page as null whatever the row's type says.
    gross_wpm: net_wpm as number,
    net_wpm: net_wpm as number,
    accuracy_percentage: accuracy_percentage as number,
    total_characters: 0,
    correct_characters: 0,
    incorrect_characters: 0,
    completed_on: "",
    has_typed_text: 1,
    extra_minutes: 0,
    superseded: 0,
    pause_count: 0,
    paused_seconds: 0,
    seat_id: result_id % 2 === 0 ? "b".repeat(32) : "a".repeat(32),
    seat_name: result_id % 2 === 0 ? "Seat B" : null,
  };
}

// Listed as list_exam_results orders them: newest test (2) first, then test 1, then a deleted test.
const ROWS = [
  row(1, 2, "Batch Two", "001", "RAVI KUMAR", "Ajmer", 40, 95),
  row(2, 2, "Batch One", "002", "Sunita", "Jaipur", 30, 90, "सुनीता"),
  row(3, 1, "Batch One", "003", "Mohan", "Kota", 20.25, 80),
  row(4, 1, "Morning", "004", "Geeta", null, null, null),
  row(5, null, null, "005", "Old Timer", "Jaipur", 50, 100),
];
const COUNTS: ExamStatusCount[] = [
  { test_id: 1, total: 10, completed: 3 },
  { test_id: 2, total: 2, completed: 2 },
];
const ids = (rows: ExamResultReportRow[]) => rows.map((entry) => entry.result_id);
const filters = (change: Partial<ResultFilters>): ResultFilters => ({ ...NO_FILTERS, ...change });

describe("filter_results", () => {
  it.each<[string, Partial<ResultFilters>, number[]]>([
    ["nothing chosen keeps every row in list order", {}, [1, 2, 3, 4, 5]],
    ["a test keeps only its rows", { test: "1" }, [3, 4]],
    ["a batch name under all tests matches it in every test", { batch: "Batch One" }, [2, 3]],
    ["test and batch together", { test: "2", batch: "Batch One" }, [2]],
    ["a search in lower case finds a name in capitals", { search: "ravi" }, [1]],
    ["the search is trimmed", { search: "  KUMAR " }, [1]],
    ["the roll number is searched", { search: "003" }, [3]],
    ["the place is searched, a missing place matches nothing", { search: "jaipur" }, [2, 5]],
    ["the Hindi name is not searched", { search: "सुनीता" }, []],
    ["search within a test", { test: "2", search: "jaipur" }, [2]],
    ["a test with no results", { test: "9" }, []],
    ["a seat keeps only its results", { seat: "b".repeat(32) }, [2, 4]],
    ["a seat within a test", { test: "1", seat: "a".repeat(32) }, [3]],
  ])("%s", (_, change, expected) => {
    expect(ids(filter_results(ROWS, filters(change)))).toEqual(expected);
  });
});

describe("seat_choices", () => {
  it("offers each seat once, by name or by the start of its id", () => {
    expect(seat_choices(ROWS)).toEqual([
      { value: "a".repeat(32), label: "aaaaaaaa" },
      { value: "b".repeat(32), label: "Seat B" },
    ]);
  });
});

describe("batch_choices", () => {
  it.each<[string, string[]]>([
    [ALL_FILTER_VALUE, ["Batch Two", "Batch One", "Morning"]],
    ["1", ["Batch One", "Morning"]],
    ["2", ["Batch Two", "Batch One"]],
    ["9", []],
  ])("for test %s in first-seen order", (test, names) => {
    expect(batch_choices(ROWS, test)).toEqual(names);
  });
});

describe("summarise_results", () => {
  const tiles = (rows: ExamResultReportRow[], test: string) =>
    summarise_results(rows, test, COUNTS).map(({ label, value }) => `${label}: ${value}`);

  it.each<[string, ExamResultReportRow[], string, string[]]>([
    [
      "all rows, a missing score counting as 0",
      ROWS,
      ALL_FILTER_VALUE,
      ["Results: 5", "Average net WPM: 28.1", "Best net WPM: 50.0", "Average accuracy: 73.0%"],
    ],
    [
      "a chosen test counts its candidates done",
      ROWS.slice(2, 4),
      "1",
      ["Results: 2", "Average net WPM: 10.1", "Best net WPM: 20.3", "Candidates done: 3 / 10"],
    ],
    [
      "a chosen test without rows still counts its candidates",
      [],
      "1",
      ["Results: 0", "Average net WPM: —", "Best net WPM: —", "Candidates done: 3 / 10"],
    ],
    ["no rows", [], ALL_FILTER_VALUE, ["Results: 0", "Average net WPM: —", "Best net WPM: —", "Average accuracy: —"]],
    [
      "a chosen test without assignments",
      ROWS.slice(0, 1),
      "7",
      ["Results: 1", "Average net WPM: 40.0", "Best net WPM: 40.0", "Average accuracy: 95.0%"],
    ],
  ])("%s", (_, rows, test, expected) => {
    expect(tiles(rows, test)).toEqual(expected);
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
