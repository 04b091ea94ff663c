import { afterEach, describe, expect, it } from "vitest";
import type { ExamResultReportRow } from "./exam_results";
import { PRACTICE_EXPORT_FILE } from "./practice_history";
import { answer_sheet_of, results_export_records, results_file_name } from "./results_export";

const TESTS = [
  { id: 3, test_name: "परीक्षा" },
  { id: 2, test_name: "Final Test 2" },
];

const ROW: ExamResultReportRow = {
  result_id: 9,
  session_id: 8,
  candidate_id: 7,
  roll_number: "007",
  name_english: '=HYPERLINK("x")',
  name_hindi: null,
  language: "Hindi",
  place_name: null,
  test_id: 5,
  test_name: null,
  test_date: null,
  batch_id: null,
  batch_name: null,
  batch_start_time: null,
  batch_end_time: null,
  remark: null,
  gross_wpm: 42.5,
  net_wpm: 40,
  accuracy_percentage: 97.25,
  total_characters: 500,
  correct_characters: 480,
  incorrect_characters: 20,
  completed_on: "2026-03-05T04:10:00.000Z",
  has_typed_text: 0,
  extra_minutes: 0,
  superseded: 0,
  pause_count: 0,
  paused_seconds: 0,
  seat_id: null,
  seat_name: null,
  evaluation: null,
};

describe("export file names", () => {
  it.each([
    ["all", "results_all_tests.xlsx"],
    ["2", "results_Final_Test_2.xlsx"],
    ["3", "results_test.xlsx"],
    ["99", "results_all_tests.xlsx"],
  ])("test %s gives %s", (test, name) => {
    expect(results_file_name(test, TESTS)).toBe(name);
  });

  it("names the practice history practice_history.xlsx", () => {
    expect(PRACTICE_EXPORT_FILE).toBe("practice_history.xlsx");
  });
});

describe("results_export_records", () => {
  const zone_at_start = process.env.TZ;
  afterEach(() => {
    process.env.TZ = zone_at_start;
  });

  it("writes the columns in order, missing texts empty, scores as numbers, dates formatted", () => {
    process.env.TZ = "Asia/Kolkata";
    const records = results_export_records([
      ROW,
      {
        ...ROW,
        test_name: "T",
        test_date: "2026-03-05",
        batch_name: "Batch One",
        remark: "late",
        place_name: "Kota",
        pause_count: 2,
        paused_seconds: 95,
        seat_id: "9f0c1a2b3c4d5e6f708192a3b4c5d6e7",
        seat_name: "Lab 2 PC 14",
      },
      { ...ROW, seat_id: "0a1b2c3d4e5f60718293a4b5c6d7e8f9", seat_name: null },
    ]);
    expect(records[0]).toEqual({
      "Roll No.": "007",
      "Name (English)": '=HYPERLINK("x")',
      "Name (Hindi)": "",
      Place: "",
      Language: "Hindi",
      Test: "",
      "Test Date": "",
      Batch: "",
      Seat: "",
      Remark: "",
      "Extra Minutes": 0,
      "Gross WPM": 42.5,
      "Net WPM": 40,
      "Accuracy %": 97.25,
      "Total Chars": 500,
      Correct: 480,
      Incorrect: 20,
      Pauses: 0,
      "Paused Time": "00:00",
      "Evaluation Rules": "",
      Mistakes: "",
      "Error %": "",
      "Speed (rules)": "",
      Result: "",
      "Completed On": "5 Mar 2026, 9:40 am",
    });
    expect(Object.keys(records[0])).toEqual([
      "Roll No.",
      "Name (English)",
      "Name (Hindi)",
      "Place",
      "Language",
      "Test",
      "Test Date",
      "Batch",
      "Seat",
      "Remark",
      "Extra Minutes",
      "Gross WPM",
      "Net WPM",
      "Accuracy %",
      "Total Chars",
      "Correct",
      "Incorrect",
      "Pauses",
      "Paused Time",
      "Evaluation Rules",
      "Mistakes",
      "Error %",
      "Speed (rules)",
      "Result",
      "Completed On",
    ]);
    expect(records[1]).toMatchObject({
      Place: "Kota",
      Test: "T",
      "Test Date": "5/3/2026",
      Batch: "Batch One",
      Seat: "Lab 2 PC 14",
      Remark: "late",
      Pauses: 2,
      "Paused Time": "01:35",
    });
    // A seat known only by its id shows the start of it.
    expect(records[2]!.Seat).toBe("0a1b2c3d");
  });
});

describe("answer_sheet_of", () => {
  it("fills a deleted test with its stand-in and carries the typed text read for it", () => {
    const invigilators = [{ invigilator_name: "R. Sharma", post_name: "Clerk" }];
    expect(answer_sheet_of(ROW, "District Court", invigilators, "")).toEqual({
      organizationName: "District Court",
      testName: "Typing Test",
      testDate: "",
      completedOn: "2026-03-05T04:10:00.000Z",
      rollNumber: "007",
      candidateName: '=HYPERLINK("x")',
      candidateNameHindi: null,
      batchName: null,
      batchStart: null,
      batchEnd: null,
      language: "Hindi",
      typedText: "",
      invigilators,
      extraMinutes: 0,
    });
  });
});
