import { is_date_text } from "@/kit/segmented_text";
import { default_batch_name } from "./batch_names";
import { conduct_from_columns, DEFAULT_TYPING_CONDUCT, type TypingConduct } from "@/typing/conduct/typing_conduct";
import type { TestBatchEntry, TestInput, TestInvigilatorEntry, TestWithDetails } from "./test_records";
import {
  check_pause_form,
  DEFAULT_PAUSE_FORM,
  pause_form_from_rules,
  pause_rules_from_columns,
  type PauseRulesForm,
} from "./pause_rules";

/** No institute runs more batches or invigilators than this; a typo such as 5000 must not draw 5000 cards. */
export const MAX_ENTRY_COUNT = 50;

export const MAX_DURATION_MINUTES = 600;

/** What the test form holds while it is open. */
export interface TestForm {
  /** The test being edited, or null in create mode. */
  editingId: number | null;
  testName: string;
  testDate: string;
  /** As typed. */
  duration: string;
  timeDisplayMode: string;
  batches: TestBatchEntry[];
  invigilators: TestInvigilatorEntry[];
  conduct: TypingConduct;
  pause: PauseRulesForm;
}

export const EMPTY_TEST_FORM: TestForm = {
  editingId: null,
  testName: "",
  testDate: "",
  duration: "",
  timeDisplayMode: "mmss",
  batches: [],
  invigilators: [],
  conduct: DEFAULT_TYPING_CONDUCT,
  pause: DEFAULT_PAUSE_FORM,
};

export const TEST_FIELDS_REQUIRED = "Test name, date and duration are required.";
export const DURATION_OUT_OF_RANGE = `Duration must be between 1 and ${MAX_DURATION_MINUTES} minutes.`;
export const TEST_DATE_NOT_REAL = "Enter the test date as DD-MM-YYYY, for example 14-03-2026.";
export const NO_BATCHES = "Add at least one batch so candidates can be assigned to it.";
export const batch_times_wrong = (batch_name: string) => `${batch_name}: end time must be after start time.`;

export interface CountReading {
  count: number;
  /** The typed number was above the cap. */
  over: boolean;
}

/** The whole number at the start of a count field; empty, unreadable or negative is 0; capped at the limit. */
export function read_count(text: string, limit = MAX_ENTRY_COUNT): CountReading {
  const typed = Number.parseInt(text, 10);
  const count = Number.isNaN(typed) ? 0 : Math.max(0, typed);
  return { count: Math.min(count, limit), over: count > limit };
}

/** Grows or shrinks a list from its end; entries that stay are kept as they are, stored ids included. */
function resize<T>(list: readonly T[], count: number, make: () => T): T[] {
  const kept = list.slice(0, count);
  while (kept.length < count) kept.push(make());
  return kept;
}

/** Batches are always named by their position, whatever name they were stored with. */
export function name_batches_by_position(batches: readonly TestBatchEntry[]): TestBatchEntry[] {
  return batches.map((batch, index) => ({ ...batch, batch_name: default_batch_name(index) }));
}

export function resize_batches(batches: readonly TestBatchEntry[], count: number): TestBatchEntry[] {
  return name_batches_by_position(
    resize(batches, count, () => ({ batch_name: "", batch_start_time: "", batch_end_time: "" })),
  );
}

export function resize_invigilators(invigilators: readonly TestInvigilatorEntry[], count: number) {
  return resize(invigilators, count, () => ({ invigilator_name: "", post_name: "" }));
}

/** The form for editing a stored test. */
export function form_from_test(test: TestWithDetails): TestForm {
  return {
    editingId: test.id,
    testName: test.test_name,
    testDate: test.test_date,
    duration: String(test.duration_minutes),
    timeDisplayMode: test.time_display_mode,
    batches: name_batches_by_position(test.batches),
    invigilators: test.invigilators.map((invigilator) => ({ ...invigilator })),
    conduct: conduct_from_columns(test),
    pause: pause_form_from_rules(pause_rules_from_columns(test)),
  };
}

/**
 * The screen's own checks, after the field validation of the web view, in order; the first failure is the
 * message. "HH:MM" texts order as times of one day, so a batch past midnight is refused like an empty one.
 */
export function check_test_form(form: TestForm): { message: string } | { input: TestInput } {
  const name = form.testName.trim();
  if (name === "" || form.testDate === "" || form.duration === "") return { message: TEST_FIELDS_REQUIRED };
  // The date field refuses a bad date itself; this keeps one from ever being stored.
  if (!is_date_text(form.testDate)) return { message: TEST_DATE_NOT_REAL };
  const duration = Number.parseInt(form.duration, 10);
  if (Number.isNaN(duration) || duration < 1 || duration > MAX_DURATION_MINUTES) {
    return { message: DURATION_OUT_OF_RANGE };
  }
  if (form.batches.length === 0) return { message: NO_BATCHES };
  const wrong = form.batches.find(
    (batch) =>
      batch.batch_start_time === "" || batch.batch_end_time === "" || batch.batch_end_time <= batch.batch_start_time,
  );
  if (wrong) return { message: batch_times_wrong(wrong.batch_name) };
  const pause = check_pause_form(form.pause);
  if ("message" in pause) return pause;
  return {
    input: {
      test_name: name,
      test_date: form.testDate,
      duration_minutes: duration,
      time_display_mode: form.timeDisplayMode,
      conduct: form.conduct,
      pause: pause.rules,
    },
  };
}
