import { CANDIDATE_DETAIL_FIELDS, candidate_details_of, type CandidateDetails } from "./candidate_details";
import type { BatchWithTestRow, CandidateInput, CandidateListRow } from "./candidate_records";
import { read_extra_minutes } from "./extra_minutes";
import { normalize_roll_number, validate_roll_number } from "./roll_numbers";

/**
 * The admin's candidate form: the candidate input with every field as typed text, test and batch as ids in text,
 * extra minutes empty for 0.
 */
export type CandidateForm = { [Field in keyof CandidateInput]-?: string };

export const EMPTY_CANDIDATE_FORM: CandidateForm = {
  roll_number: "",
  name_english: "",
  name_hindi: "",
  mobile_number: "",
  place_name: "",
  language: "English",
  password: "",
  remark: "",
  test_id: "",
  batch_id: "",
  extra_minutes: "",
};

export const CANDIDATE_PASSWORD_DIGITS = 4;
export const REQUIRED_FIELDS_MESSAGE = "Please fill in all required fields, including Test and Batch.";
export const FORM_PASSWORD_MESSAGE = "Set a 4-digit password (for example 5072) so the candidate can log in.";

/** What the password field keeps of a keystroke or a paste: its ASCII digits, at most four. */
export function digits_only_password(text: string): string {
  return text.replace(/[^0-9]/g, "").slice(0, CANDIDATE_PASSWORD_DIGITS);
}

/** The form's own checks in their order; the first failure's message, or nothing. */
export function check_candidate_form(form: CandidateForm, editing: boolean): string | undefined {
  const roll_message = validate_roll_number(normalize_roll_number(form.roll_number));
  if (roll_message) return roll_message;
  if (form.name_english.trim() === "" || form.mobile_number.trim() === "" || !form.test_id || !form.batch_id) {
    return REQUIRED_FIELDS_MESSAGE;
  }
  // An empty password on an edit keeps the stored one.
  if ((!editing || form.password !== "") && form.password.length !== CANDIDATE_PASSWORD_DIGITS) {
    return FORM_PASSWORD_MESSAGE;
  }
  const extra = read_extra_minutes(form.extra_minutes);
  if ("message" in extra) return extra.message;
  return undefined;
}

export function candidate_input_from_form(form: CandidateForm): CandidateInput {
  return {
    ...candidate_details_of(form),
    roll_number: normalize_roll_number(form.roll_number),
    remark: form.remark.trim(),
    password: form.password === "" ? null : form.password,
    test_id: Number.parseInt(form.test_id, 10),
    batch_id: Number.parseInt(form.batch_id, 10),
    extra_minutes: minutes_or_zero(form.extra_minutes),
  };
}

// Checked before the input is built; a text that slipped past counts as none, never as a bad stored value.
function minutes_or_zero(text: string): number {
  const extra = read_extra_minutes(text);
  return "minutes" in extra ? extra.minutes : 0;
}

const text_of = (value: string | number | null) => (value === null ? "" : String(value));

/** The form filled from a listed row for editing; the password starts empty. */
export function candidate_form_from_row(row: CandidateListRow): CandidateForm {
  const details = Object.fromEntries(CANDIDATE_DETAIL_FIELDS.map((field) => [field, text_of(row[field])]));
  return {
    ...(details as CandidateDetails),
    language: row.language ?? "English",
    password: "",
    remark: text_of(row.remark),
    test_id: text_of(row.test_id),
    batch_id: text_of(row.batch_id),
    extra_minutes: row.extra_minutes ? String(row.extra_minutes) : "",
  };
}

/** The chosen test's batches, in the list's order. */
export function batches_of_test(batches: readonly BatchWithTestRow[], test_id: string): BatchWithTestRow[] {
  return test_id === "" ? [] : batches.filter((batch) => String(batch.test_id) === test_id);
}

/** The batch choice after the test changes: kept only when it belongs to the new test. */
export function batch_after_test_change(
  batches: readonly BatchWithTestRow[],
  test_id: string,
  batch_id: string,
): string {
  return batches_of_test(batches, test_id).some((batch) => String(batch.batch_id) === batch_id) ? batch_id : "";
}
