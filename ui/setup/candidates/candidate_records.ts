import type { CandidateExamRow } from "@/foundation/candidate_exam_row";
import {
  check_password_against,
  hash_password,
  hash_passwords,
  validate_candidate_password,
} from "@/foundation/passwords";
import {
  BatchUnchangedError,
  get_database,
  insert_id_of,
  type BatchStatement,
  type SqlValue,
} from "@/platform/database";
import { CANDIDATE_DETAIL_FIELDS, type CandidateDetails } from "./candidate_details";
import { checked_extra_minutes } from "./extra_minutes";
import { normalize_roll_number, validate_roll_number } from "./roll_numbers";

/** The assignment statuses, in the order of the admin's status choice. */
export const EXAM_STATUSES = ["Not Started", "In Progress", "Completed"] as const;
export type ExamStatus = (typeof EXAM_STATUSES)[number];

/** The admin's list shows running tests first, then finished ones, then the rest. */
export const EXAM_STATUS_SORT_ORDER: Readonly<Record<ExamStatus, number>> = {
  "In Progress": 0,
  Completed: 1,
  "Not Started": 2,
};

/** What the form and the bulk import hand to `add_candidate` and `update_candidate`. */
export interface CandidateInput extends CandidateDetails {
  remark?: string | null;
  /** Required on add; on edit an empty or missing one keeps the stored password. */
  password?: string | null;
  test_id: number;
  batch_id: number;
  /** Compensatory minutes added to the test's duration; 0 when left out. */
  extra_minutes?: number;
}

export interface CandidateListRow {
  id: number;
  roll_number: string;
  name_english: string;
  name_hindi: string | null;
  mobile_number: string | null;
  place_name: string | null;
  language: string | null;
  remark: string | null;
  /** 1 when a password hash is stored, else 0. */
  has_password: number;
  extra_minutes: number | null;
  /** The assignment columns are null for a candidate without one. */
  exam_id: number | null;
  test_id: number | null;
  batch_id: number | null;
  status: string | null;
  batch_name: string | null;
  test_name: string | null;
}

export interface BatchWithTestRow {
  batch_id: number;
  test_id: number;
  batch_name: string;
  batch_start_time: string | null;
  batch_end_time: string | null;
  test_name: string | null;
}

export interface TestBriefRow {
  id: number;
  test_name: string;
}

export interface LatestTestSummary {
  test_name: string;
  /** In batch creation order. */
  batch_names: string[];
}

/** The candidate's own editable details. */
export interface CandidateProfileFields {
  name_english: string;
  name_hindi: string;
  mobile_number: string;
  place_name: string;
  remark: string;
}

const NOT_STARTED: ExamStatus = "Not Started";

const CANDIDATE_COLUMNS = [
  "c.id",
  "c.roll_number",
  "c.name_english",
  "c.name_hindi",
  "c.place_name",
  "c.mobile_number",
  "c.language",
  "c.remark",
];
const ASSIGNMENT_COLUMNS = [
  "ce.id AS exam_id",
  "ce.status",
  "ce.test_id",
  "ce.batch_id",
  "tm.test_name",
  "tb.batch_name",
  "tb.batch_start_time",
  "tb.batch_end_time",
];
const CANDIDATE_EXAM_FROM =
  "FROM candidate c INNER JOIN candidate_exam ce ON ce.candidate_id = c.id " +
  "LEFT JOIN test_master tm ON tm.id = ce.test_id LEFT JOIN test_batch tb ON tb.id = ce.batch_id";

/** The one statement that builds a `CandidateExamRow`; callers append their WHERE. */
export const CANDIDATE_EXAM_SELECT = `SELECT ${[...CANDIDATE_COLUMNS, ...ASSIGNMENT_COLUMNS].join(", ")} ${CANDIDATE_EXAM_FROM}`;

// The login needs the hash to check the password; it never leaves this file.
const CANDIDATE_LOGIN_SELECT = `SELECT ${[...CANDIDATE_COLUMNS, "c.password_hash", ...ASSIGNMENT_COLUMNS].join(", ")} ${CANDIDATE_EXAM_FROM}`;

// Thousands of rows (a candidate once per assignment) cross the bridge several times faster as one JSON text of
// arrays than as records, and sorted here rather than in the page; the screen reads only the window in view. The
// aggregate keeps the order of its subquery: running tests first, then finished ones, then the rest (a missing or
// unknown status with "Not Started"), then by batch and candidate. $1 rows from $2 on; a limit of -1 reads them all.
// The count comes in the same statement, so it and the window are read at one moment.
// Only the sort keys of every row are sorted, and the window's rows then read by id: sorting whole rows to keep a
// hundred of them took twice as long on a centre of 10,000 assignments.
const LIST_ORDER = `CASE ce.status ${Object.entries(EXAM_STATUS_SORT_ORDER)
  .map(([status, rank]) => `WHEN '${status}' THEN ${rank}`)
  .join(" ")} ELSE ${EXAM_STATUS_SORT_ORDER[NOT_STARTED]} END`;
const LIST_CANDIDATES_SELECT = `SELECT (SELECT COUNT(*) FROM candidate c LEFT JOIN candidate_exam ce ON ce.candidate_id = c.id)
    AS total,
  (SELECT json_group_array(json_array(id, roll_number, name_english, name_hindi,
    mobile_number, place_name, language, remark, has_password, exam_id, test_id, batch_id, status, batch_name,
    test_name, extra_minutes))
  FROM (SELECT c.id, c.roll_number, c.name_english, c.name_hindi, c.mobile_number, c.place_name, c.language, c.remark,
      c.extra_minutes,
      CASE WHEN c.password_hash IS NULL OR c.password_hash = '' THEN 0 ELSE 1 END AS has_password,
      ce.id AS exam_id, ce.test_id, ce.batch_id, ce.status, tb.batch_name, tm.test_name
    FROM (SELECT ${LIST_ORDER} AS rank, IFNULL(ce.batch_id, 0) AS batch, c.id AS candidate_id, ce.id AS exam_id
        FROM candidate c LEFT JOIN candidate_exam ce ON ce.candidate_id = c.id
        ORDER BY 1, 2, 3, 4 LIMIT $1 OFFSET $2) k
    CROSS JOIN candidate c ON c.id = k.candidate_id LEFT JOIN candidate_exam ce ON ce.id = k.exam_id
    LEFT JOIN test_batch tb ON tb.id = ce.batch_id LEFT JOIN test_master tm ON tm.id = ce.test_id
    ORDER BY k.rank, k.batch, k.candidate_id, k.exam_id)) AS rows`;

const INSERT_ASSIGNMENT = "INSERT INTO candidate_exam (candidate_id, test_id, batch_id, status) VALUES ($1,$2,$3,$4)";

export async function list_batches_with_tests(): Promise<BatchWithTestRow[]> {
  const db = await get_database();
  return db.select<BatchWithTestRow>(
    "SELECT tb.id AS batch_id, tb.test_id, tb.batch_name, tb.batch_start_time, tb.batch_end_time, tm.test_name " +
      "FROM test_batch tb JOIN test_master tm ON tm.id = tb.test_id ORDER BY tm.id DESC, tb.id ASC",
  );
}

export async function list_tests_brief(): Promise<TestBriefRow[]> {
  const db = await get_database();
  return db.select<TestBriefRow>("SELECT id, test_name FROM test_master ORDER BY id DESC");
}

/** Every candidate once per assignment (once when without one): running tests first, then by batch and id. */
export async function list_candidates(): Promise<CandidateListRow[]> {
  return (await list_candidates_page(0, -1)).rows;
}

/** `limit` rows of `list_candidates` from `offset` on (-1: all the rest), with the number of rows in all. */
export async function list_candidates_page(
  offset: number,
  limit: number,
): Promise<{ total: number; rows: CandidateListRow[] }> {
  const db = await get_database();
  const [{ total, rows }] = await db.select<{ total: number; rows: string }>(LIST_CANDIDATES_SELECT, [limit, offset]);
  // A literal of one shape per row: much quicker to make and to read than a row filled in a loop.
  const list = (JSON.parse(rows) as SqlValue[][]).map((v) => ({
    id: v[0] as number,
    roll_number: v[1] as string,
    name_english: v[2] as string,
    name_hindi: v[3] as string | null,
    mobile_number: v[4] as string | null,
    place_name: v[5] as string | null,
    language: v[6] as string | null,
    remark: v[7] as string | null,
    has_password: v[8] as number,
    exam_id: v[9] as number | null,
    test_id: v[10] as number | null,
    batch_id: v[11] as number | null,
    status: v[12] as string | null,
    batch_name: v[13] as string | null,
    test_name: v[14] as string | null,
    extra_minutes: v[15] as number | null,
  }));
  return { total: Number(total), rows: list };
}

export async function get_candidate_exam(exam_id: number): Promise<CandidateExamRow | null> {
  const db = await get_database();
  const rows = await db.select<CandidateExamRow>(`${CANDIDATE_EXAM_SELECT} WHERE ce.id = $1`, [exam_id]);
  return rows[0] ?? null;
}

/** The assignments of the roll number whose password matches as typed, newest test first. */
export async function find_candidate_logins(roll_text: string, password: string): Promise<CandidateExamRow[]> {
  const db = await get_database();
  const rows = await db.select<CandidateExamRow & { password_hash: string | null }>(
    `${CANDIDATE_LOGIN_SELECT} WHERE c.roll_number = $1 ORDER BY ce.test_id DESC`,
    [normalize_roll_number(roll_text)],
  );
  // A roll number appears once per assignment, usually with one hash: each distinct text is checked once, side by side.
  const hashes = [...new Set(rows.map((row) => row.password_hash ?? ""))];
  const checks = new Map((await check_password_against(password, hashes)).map((check, i) => [hashes[i], check]));
  const matches: CandidateExamRow[] = [];
  const to_upgrade = new Map<number, string>();
  for (const { password_hash, ...row } of rows) {
    const check = checks.get(password_hash ?? "");
    if (!check?.ok) continue;
    matches.push(row);
    if (check.upgrade && password_hash) to_upgrade.set(row.id, password_hash);
  }
  if (to_upgrade.size > 0) await upgrade_password_hashes(password, to_upgrade);
  return matches;
}

// Replaces older hashes with today's form after a successful login; a row changed meanwhile keeps its new text.
async function upgrade_password_hashes(password: string, old_by_candidate: Map<number, string>): Promise<void> {
  try {
    const ids = [...old_by_candidate.keys()];
    const fresh = await hash_passwords(ids.map(() => password));
    const db = await get_database();
    await db.batch(
      ids.map((id, i) => ({
        query: "UPDATE candidate SET password_hash = $1 WHERE id = $2 AND password_hash = $3",
        values: [fresh[i], id, old_by_candidate.get(id) ?? ""],
      })),
    );
  } catch (failure) {
    // The login itself stands; the older hash still verifies and is tried again next time.
    console.error("Could not renew a candidate's password hash:", failure);
  }
}

/** The newest test with its batch names, for the sample workbook; null without tests. */
export async function latest_test_summary(): Promise<LatestTestSummary | null> {
  const db = await get_database();
  const [test] = await db.select<TestBriefRow>("SELECT id, test_name FROM test_master ORDER BY id DESC LIMIT 1");
  if (!test) return null;
  const batches = await db.select<{ batch_name: string }>(
    "SELECT batch_name FROM test_batch WHERE test_id = $1 ORDER BY id ASC",
    [test.id],
  );
  return { test_name: test.test_name, batch_names: batches.map((batch) => batch.batch_name) };
}

/** Fails unless the roll number is valid and no other candidate of the test carries it. */
export async function ensure_roll_number_free(roll: string, test_id: number, exclude_candidate_id = -1): Promise<void> {
  const message = validate_roll_number(roll);
  if (message) throw new Error(message);
  const db = await get_database();
  const [holder] = await db.select<{ id: number; name_english: string }>(
    "SELECT c.id, c.name_english FROM candidate c JOIN candidate_exam ce ON ce.candidate_id = c.id " +
      "WHERE c.roll_number = $1 AND ce.test_id = $2 AND c.id <> $3 LIMIT 1",
    [roll, test_id, exclude_candidate_id],
  );
  if (holder) throw new Error(roll_in_use_message(roll, holder.name_english));
}

export function roll_in_use_message(roll: string, holder_name: string): string {
  return `Roll number ${roll} is already used by ${holder_name} in this test.`;
}

/** Where a roll number in a test is kept in the map `rolls_in_use` returns. */
export function roll_in_test_key(roll: string, test_id: number): string {
  return `${test_id}:${roll}`;
}

/**
 * Which of the (normalised) roll numbers their tests already hold, by `roll_in_test_key`, each with the English name
 * of a candidate holding it; one read for them all.
 */
export async function rolls_in_use(wanted: readonly { roll: string; test_id: number }[]): Promise<Map<string, string>> {
  const holders = new Map<string, string>();
  if (wanted.length === 0) return holders;
  const rolls = [...new Set(wanted.map((w) => w.roll))];
  const tests = [...new Set(wanted.map((w) => w.test_id))];
  const marks = (from: number, count: number) => Array.from({ length: count }, (_, i) => `$${from + i + 1}`).join(", ");
  const db = await get_database();
  const rows = await db.select<{ roll_number: string; test_id: number; name_english: string }>(
    "SELECT c.roll_number, ce.test_id, c.name_english FROM candidate c JOIN candidate_exam ce ON ce.candidate_id = c.id " +
      `WHERE c.roll_number IN (${marks(0, rolls.length)}) AND ce.test_id IN (${marks(rolls.length, tests.length)}) ` +
      "ORDER BY c.id",
    [...rolls, ...tests],
  );
  for (const row of rows) {
    const key = roll_in_test_key(row.roll_number, row.test_id);
    if (!holders.has(key)) holders.set(key, row.name_english);
  }
  return holders;
}

// The detail columns carry the fields' own names and come first in both writes, in the fields' order.
const INSERT_COLUMNS = [...CANDIDATE_DETAIL_FIELDS, "batch_id", "remark", "password_hash", "extra_minutes"];
const INSERT_CANDIDATE = `INSERT INTO candidate (${INSERT_COLUMNS.join(", ")}) VALUES (${INSERT_COLUMNS.map((_, index) => `$${index + 1}`).join(", ")})`;
const UPDATE_COLUMNS = [...CANDIDATE_DETAIL_FIELDS, "batch_id", "remark", "extra_minutes"];
const UPDATE_CANDIDATE = `UPDATE candidate SET ${UPDATE_COLUMNS.map((column, index) => `${column}=$${index + 1}`).join(", ")} WHERE id=$${UPDATE_COLUMNS.length + 1}`;

function detail_values(input: CandidateInput, roll: string): string[] {
  return CANDIDATE_DETAIL_FIELDS.map((field) => (field === "roll_number" ? roll : input[field]));
}

/** The password as it is stored: trimmed, and refused with the rule's message unless valid. */
export function checked_password(password: string): string {
  const trimmed = password.trim();
  const message = validate_candidate_password(trimmed);
  if (message) throw new Error(message);
  return trimmed;
}

/**
 * Adds the candidate and their "Not Started" assignment, together or not at all. A caller adding many hashes the
 * passwords together beforehand and passes the hash of the checked password.
 */
export async function add_candidate(input: CandidateInput, hashed_password?: string): Promise<void> {
  const roll = normalize_roll_number(input.roll_number);
  await ensure_roll_number_free(roll, input.test_id);
  const password = checked_password(input.password ?? "");
  const extra_minutes = checked_extra_minutes(input.extra_minutes);
  const password_hash = hashed_password ?? (await hash_password(password));
  const db = await get_database();
  await db.batch(candidate_inserts(input, roll, extra_minutes, password_hash, 0));
}

/**
 * The statements that add a candidate whose roll number is known to be free and their "Not Started" assignment, for
 * a batch where the candidate's insert is statement `at`; the fields are checked as `add_candidate` checks them, and
 * the first refused one throws its message.
 */
export function new_candidate_statements(
  input: CandidateInput,
  roll: string,
  password_hash: string | undefined,
  at: number,
): BatchStatement[] {
  const message = validate_roll_number(roll);
  if (message) throw new Error(message);
  checked_password(input.password ?? "");
  const extra_minutes = checked_extra_minutes(input.extra_minutes);
  if (password_hash === undefined) throw new Error("The password was not hashed");
  return candidate_inserts(input, roll, extra_minutes, password_hash, at);
}

function candidate_inserts(
  input: CandidateInput,
  roll: string,
  extra_minutes: number,
  password_hash: string,
  at: number,
): BatchStatement[] {
  return [
    {
      query: INSERT_CANDIDATE,
      values: [...detail_values(input, roll), input.batch_id, input.remark ?? "", password_hash, extra_minutes],
    },
    { query: INSERT_ASSIGNMENT, values: [insert_id_of(at), input.test_id, input.batch_id, NOT_STARTED] },
  ];
}

/**
 * Edits the candidate and moves their assignment (keeping its status), or gives them one when they have none; the
 * row, the password and the assignment change together or not at all.
 */
export async function update_candidate(
  candidate_id: number,
  exam_id: number | null | undefined,
  input: CandidateInput,
): Promise<void> {
  const roll = normalize_roll_number(input.roll_number);
  await ensure_roll_number_free(roll, input.test_id, candidate_id);
  const new_password = input.password ? checked_password(input.password) : null;
  const extra_minutes = checked_extra_minutes(input.extra_minutes);
  const statements: BatchStatement[] = [
    {
      query: UPDATE_CANDIDATE,
      values: [...detail_values(input, roll), input.batch_id, input.remark ?? "", extra_minutes, candidate_id],
    },
  ];
  if (new_password !== null) {
    statements.push({
      query: "UPDATE candidate SET password_hash=$1 WHERE id=$2",
      values: [await hash_password(new_password), candidate_id],
    });
  }
  statements.push(
    exam_id !== null && exam_id !== undefined
      ? {
          query: "UPDATE candidate_exam SET test_id=$1, batch_id=$2 WHERE id=$3",
          values: [input.test_id, input.batch_id, exam_id],
        }
      : { query: INSERT_ASSIGNMENT, values: [candidate_id, input.test_id, input.batch_id, NOT_STARTED] },
  );
  const db = await get_database();
  await db.batch(statements);
}

export async function set_candidate_exam_status(exam_id: number, status: string): Promise<void> {
  const db = await get_database();
  await db.execute("UPDATE candidate_exam SET status = $1 WHERE id = $2", [status, exam_id]);
}

export const CANDIDATE_IN_EXAM_MESSAGE =
  "This candidate is in the middle of an exam and cannot be deleted. Wait until the exam is submitted; " +
  'if it was abandoned, set the status to "Not Started" or "Completed" first.';

// An exam runs while its assignment is "In Progress" and a session of it is unfinished.
const IN_EXAM =
  "EXISTS (SELECT 1 FROM exam_session es JOIN candidate_exam ce ON ce.candidate_id = es.candidate_id " +
  "AND ce.test_id = es.test_id WHERE es.candidate_id = $1 AND es.status IN ('In Progress', 'Paused') " +
  "AND ce.status = 'In Progress')";

/**
 * Removes the candidate with their sessions, saved text, results and assignment, all together; practice results
 * stay. Refused while the candidate is in the middle of an exam, which would otherwise go on writing for them.
 */
export async function delete_candidate(candidate_id: number): Promise<void> {
  const db = await get_database();
  const session_rows = "SELECT id FROM exam_session WHERE candidate_id = $1";
  const children: BatchStatement[] = [
    { query: `DELETE FROM exam_autosave WHERE session_id IN (${session_rows})`, values: [candidate_id] },
    { query: `DELETE FROM exam_pause WHERE session_id IN (${session_rows})`, values: [candidate_id] },
    {
      query: `DELETE FROM result_evaluation WHERE result_id IN (SELECT id FROM result WHERE session_id IN (${session_rows}))`,
      values: [candidate_id],
    },
    { query: `DELETE FROM result WHERE session_id IN (${session_rows})`, values: [candidate_id] },
    { query: "DELETE FROM exam_session WHERE candidate_id = $1", values: [candidate_id] },
    { query: "DELETE FROM candidate_exam WHERE candidate_id = $1", values: [candidate_id] },
  ];
  try {
    await db.batch([
      { query: `DELETE FROM candidate WHERE id = $1 AND NOT ${IN_EXAM}`, values: [candidate_id], mustChange: true },
      ...children,
    ]);
  } catch (failure) {
    if (!(failure instanceof BatchUnchangedError)) throw failure;
    const [{ in_exam }] = await db.select<{ in_exam: number }>(`SELECT ${IN_EXAM} AS in_exam`, [candidate_id]);
    if (in_exam) throw new Error(CANDIDATE_IN_EXAM_MESSAGE);
    // The candidate row was already gone: what is left of theirs goes now.
    await db.batch(children);
  }
}

/** The candidate's own edit: names, mobile, place and remark, all trimmed. */
export async function update_candidate_profile(candidate_id: number, fields: CandidateProfileFields): Promise<void> {
  const trimmed = {
    name_english: fields.name_english.trim(),
    name_hindi: fields.name_hindi.trim(),
    mobile_number: fields.mobile_number.trim(),
    place_name: fields.place_name.trim(),
    remark: fields.remark.trim(),
  };
  if (trimmed.name_english === "") throw new Error("Name (English) cannot be empty.");
  if (trimmed.mobile_number === "") throw new Error("Mobile number cannot be empty.");
  const db = await get_database();
  await db.execute(
    "UPDATE candidate SET name_english=$1, name_hindi=$2, mobile_number=$3, place_name=$4, remark=$5 WHERE id=$6",
    [trimmed.name_english, trimmed.name_hindi, trimmed.mobile_number, trimmed.place_name, trimmed.remark, candidate_id],
  );
}
