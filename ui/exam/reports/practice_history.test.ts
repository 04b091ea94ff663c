import { afterEach, describe, expect, it } from "vitest";
import type { PracticeResultRow } from "@/typing/practice/practice_data";
import { filter_practice, practice_export_records, practice_time_text } from "./practice_history";

function attempt(id: number, typist_name: string, passage_title: string, change: Partial<PracticeResultRow> = {}) {
  return {
    id,
    passage_id: 1,
    candidate_id: null,
    passage_title,
    language: "English",
    typist_name,
    duration_seconds: 300,
    elapsed_seconds: 125,
    gross_wpm: 35.25,
    net_wpm: 30,
    total_characters: 100,
    correct_characters: 90,
    incorrect_characters: 10,
    accuracy_percentage: 90,
    completed_on: "2026-12-13T14:43:05.123Z",
    ...change,
  } satisfies PracticeResultRow;
}

const ROWS = [attempt(3, "ASHA", "Office letter"), attempt(2, "", "Asha's story"), attempt(1, "Ravi", "राम की कहानी")];

describe("filter_practice", () => {
  it.each<[string, number[]]>([
    ["", [3, 2, 1]],
    ["   ", [3, 2, 1]],
    ["asha", [3, 2]],
    [" LETTER ", [3]],
    ["राम", [1]],
    ["nobody", []],
  ])("%j keeps %j", (filter, ids) => {
    expect(filter_practice(ROWS, filter).map((row) => row.id)).toEqual(ids);
  });

  it("skips a null field instead of failing", () => {
    const stored_null = attempt(4, null as unknown as string, "Letter");
    expect(filter_practice([stored_null], "let").map((row) => row.id)).toEqual([4]);
  });
});

describe("practice_time_text", () => {
  it.each([
    [125, 300, "02:05 / 05:00"],
    [125, 0, "02:05"],
    [0, 0, "00:00"],
  ])("%i s of %i s reads %s", (elapsed_seconds, duration_seconds, shown) => {
    expect(practice_time_text({ elapsed_seconds, duration_seconds })).toBe(shown);
  });
});

describe("practice_export_records", () => {
  const zone_at_start = process.env.TZ;
  afterEach(() => {
    process.env.TZ = zone_at_start;
  });

  it("writes the columns in order, no limit as its words, and scores as numbers", () => {
    process.env.TZ = "Asia/Kolkata";
    const records = practice_export_records([
      attempt(1, "", "=1+1", { duration_seconds: 0, gross_wpm: null as unknown as number }),
    ]);
    expect(records).toEqual([
      {
        Date: "13 Dec 2026, 8:13 pm",
        Name: "",
        Passage: "=1+1",
        Language: "English",
        "Time Limit": "No limit",
        "Time Taken": "02:05",
        "Gross WPM": 0,
        "Net WPM": 30,
        "Accuracy %": 90,
      },
    ]);
    expect(Object.keys(records[0])).toEqual([
      "Date",
      "Name",
      "Passage",
      "Language",
      "Time Limit",
      "Time Taken",
      "Gross WPM",
      "Net WPM",
      "Accuracy %",
    ]);
  });
});
