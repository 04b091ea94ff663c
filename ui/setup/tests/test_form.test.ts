import { describe, expect, it } from "vitest";
import {
  check_test_form,
  EMPTY_TEST_FORM,
  read_count,
  resize_batches,
  resize_invigilators,
  TEST_DATE_NOT_REAL,
  type TestForm,
} from "./test_form";
import type { TestBatchEntry } from "./test_records";
import { PAUSE_COUNT_WRONG, PAUSE_MINUTES_WRONG } from "./pause_rules";

const times = (batch_start_time: string, batch_end_time: string): TestBatchEntry => ({
  batch_name: "",
  batch_start_time,
  batch_end_time,
});
const GOOD: TestForm = {
  ...EMPTY_TEST_FORM,
  testName: "  Typing Test 1 ",
  testDate: "2026-03-14",
  duration: "10",
  batches: resize_batches([times("09:00", "10:00"), times("10:00", "11:00")], 2),
  invigilators: [{ invigilator_name: " ", post_name: "Senior" }],
};

describe("check_test_form", () => {
  it.each([
    { case: "a blank name", change: { testName: "   " }, message: "Test name, date and duration are required." },
    { case: "no date", change: { testDate: "" }, message: "Test name, date and duration are required." },
    { case: "no duration", change: { duration: "" }, message: "Test name, date and duration are required." },
    { case: "a partial date", change: { testDate: "14-03" }, message: TEST_DATE_NOT_REAL },
    { case: "a date that is no day", change: { testDate: "31-02-2027" }, message: TEST_DATE_NOT_REAL },
    { case: "a month 13", change: { testDate: "2027-13-01" }, message: TEST_DATE_NOT_REAL },
    { case: "601 minutes", change: { duration: "601" }, message: "Duration must be between 1 and 600 minutes." },
    { case: "0 minutes", change: { duration: "0" }, message: "Duration must be between 1 and 600 minutes." },
    {
      case: "no batches",
      change: { batches: [] },
      message: "Add at least one batch so candidates can be assigned to it.",
    },
    {
      case: "Batch Two 10:00-10:00",
      change: { batches: resize_batches([times("09:00", "10:00"), times("10:00", "10:00")], 2) },
      message: "Batch Two: end time must be after start time.",
    },
    {
      case: "Batch Two 23:00-01:00",
      change: { batches: resize_batches([times("09:00", "10:00"), times("23:00", "01:00")], 2) },
      message: "Batch Two: end time must be after start time.",
    },
    {
      case: "a batch without an end",
      change: { batches: resize_batches([times("09:00", "")], 1) },
      message: "Batch One: end time must be after start time.",
    },
    {
      case: "0 pauses",
      change: { pause: { allowed: true, maxCount: "0", maxMinutes: "" } },
      message: PAUSE_COUNT_WRONG,
    },
    {
      case: "1.5 pauses",
      change: { pause: { allowed: true, maxCount: "1.5", maxMinutes: "" } },
      message: PAUSE_COUNT_WRONG,
    },
    {
      case: "601 paused minutes",
      change: { pause: { allowed: true, maxCount: "2", maxMinutes: "601" } },
      message: PAUSE_MINUTES_WRONG,
    },
    // The first failing check wins.
    {
      case: "a blank name and no batches",
      change: { testName: "", batches: [] },
      message: "Test name, date and duration are required.",
    },
  ])("refuses $case", ({ change, message }) => {
    expect(check_test_form({ ...GOOD, ...change })).toEqual({ message });
  });

  it.each([
    ["600", 600],
    ["1", 1],
    ["12abc", 12],
  ])("accepts a duration of %j as %i minutes, with the name trimmed", (duration, minutes) => {
    expect(check_test_form({ ...GOOD, duration, timeDisplayMode: "percentage" })).toEqual({
      input: {
        test_name: "Typing Test 1",
        test_date: "2026-03-14",
        duration_minutes: minutes,
        time_display_mode: "percentage",
        conduct: GOOD.conduct,
        pause: { allowed: true, max_count: null, max_minutes: null },
      },
    });
  });

  it.each([
    {
      form: { allowed: true, maxCount: " 3 ", maxMinutes: "" },
      rules: { allowed: true, max_count: 3, max_minutes: null },
    },
    {
      form: { allowed: true, maxCount: "", maxMinutes: "10" },
      rules: { allowed: true, max_count: null, max_minutes: 10 },
    },
    // Limits typed before pausing was switched off are not kept, nor checked.
    {
      form: { allowed: false, maxCount: "x", maxMinutes: "5" },
      rules: { allowed: false, max_count: null, max_minutes: null },
    },
  ])("reads the pause fields $form as $rules", ({ form, rules }) => {
    const checked = check_test_form({ ...GOOD, pause: form });
    expect("input" in checked && checked.input.pause).toEqual(rules);
  });
});

describe("counts and list sizes", () => {
  it.each([
    ["", 0, false],
    ["3", 3, false],
    ["-2", 0, false],
    ["7x", 7, false],
    ["50", 50, false],
    ["51", 50, true],
    ["5000", 50, true],
  ])("reads %j as %i (over the cap: %s)", (text, count, over) => {
    expect(read_count(text)).toEqual({ count, over });
  });

  it("grows and shrinks the batches from the end, keeping stored ids and times, and renames by position", () => {
    const stored = [
      { id: 7, test_id: 1, batch_name: "Morning", batch_start_time: "09:00", batch_end_time: "10:00" },
      { id: 9, test_id: 1, batch_name: "Noon", batch_start_time: "12:00", batch_end_time: "13:00" },
    ];
    const three = resize_batches(stored, 3);
    expect(three).toEqual([
      { ...stored[0], batch_name: "Batch One" },
      { ...stored[1], batch_name: "Batch Two" },
      { batch_name: "Batch Three", batch_start_time: "", batch_end_time: "" },
    ]);
    // Shrinking and growing again makes the last position a new batch.
    expect(resize_batches(resize_batches(three, 1), 2)[1]).toEqual({
      batch_name: "Batch Two",
      batch_start_time: "",
      batch_end_time: "",
    });
    expect(resize_batches(three, 21).at(-1)?.batch_name).toBe("Batch 21");
    expect(resize_invigilators([{ invigilator_name: "A", post_name: "B" }], 2)).toEqual([
      { invigilator_name: "A", post_name: "B" },
      { invigilator_name: "", post_name: "" },
    ]);
  });
});
