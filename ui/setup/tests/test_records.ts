import {
  BatchUnchangedError,
  get_database,
  insert_id_of,
  type BatchStatement,
  type InsertIdOf,
} from "@/platform/database";
import { test_conduct_statement } from "@/typing/conduct/test_conduct_records";
import type { TypingConduct, TypingConductColumns } from "@/typing/conduct/typing_conduct";
import { pause_rules_statement, type PauseRules, type PauseRulesColumns } from "./pause_rules";

/** How the exam shows the time left. */
export type TimeDisplayMode = "mmss" | "percentage";

export interface TestInput {
  test_name: string;
  /** "YYYY-MM-DD", as the date field gives it. */
  test_date: string;
  duration_minutes: number;
  time_display_mode: string;
  /** How the exam is conducted; left out, the stored conduct stays as it is. */
  conduct?: TypingConduct;
  /** Whether and how much candidates may pause; left out, the stored rules stay as they are. */
  pause?: PauseRules;
}

/** A batch to write; one that came from a stored batch carries its id and keeps it. */
export interface TestBatchEntry {
  id?: number;
  test_id?: number;
  batch_name: string;
  /** "HH:MM", 24-hour clock. */
  batch_start_time: string;
  batch_end_time: string;
}

/** An invigilator to write; a stored row's id is carried along but never used. */
export interface TestInvigilatorEntry {
  id?: number;
  test_id?: number;
  invigilator_name: string;
  post_name: string;
}

export interface TestMasterRow extends TypingConductColumns, PauseRulesColumns {
  id: number;
  test_name: string;
  test_date: string;
  duration_minutes: number;
  time_display_mode: string;
  question_paper_id: number | null;
}

export interface TestBatchRow {
  id: number;
  test_id: number;
  batch_name: string;
  batch_start_time: string;
  batch_end_time: string;
}

export interface TestInvigilatorRow {
  id: number;
  test_id: number;
  invigilator_name: string;
  post_name: string;
}

export interface TestListRow extends TestMasterRow {
  batch_count: number;
  invigilator_count: number;
}

export interface TestWithDetails extends TestMasterRow {
  batches: TestBatchRow[];
  invigilators: TestInvigilatorRow[];
}

export const REMOVED_BATCH_HAS_CANDIDATES =
  "A batch you removed still has candidates assigned. Move those candidates to another batch first.";

/** The refusal to delete a test that candidates are still assigned to. */
export function test_has_candidates_message(count: number): string {
  return `This test has ${count} candidate${count === 1 ? "" : "s"} assigned. Delete or move them in Candidate Details first.`;
}

/** Every test with its numbers of batches and invigilators, newest first. */
export async function list_tests(): Promise<TestListRow[]> {
  const db = await get_database();
  return db.select<TestListRow>(
    "SELECT tm.*, " +
      "(SELECT COUNT(*) FROM test_batch tb WHERE tb.test_id = tm.id) AS batch_count, " +
      "(SELECT COUNT(*) FROM test_invigilator ti WHERE ti.test_id = tm.id) AS invigilator_count " +
      "FROM test_master tm ORDER BY tm.id DESC",
  );
}

/** The test with its batches and invigilators in id order, or null when there is no such test. */
export async function get_test_with_details(id: number): Promise<TestWithDetails | null> {
  const db = await get_database();
  const [test] = await db.select<TestMasterRow>("SELECT * FROM test_master WHERE id = $1", [id]);
  if (!test) return null;
  const batches = await db.select<TestBatchRow>("SELECT * FROM test_batch WHERE test_id = $1 ORDER BY id ASC", [id]);
  const invigilators = await db.select<TestInvigilatorRow>(
    "SELECT * FROM test_invigilator WHERE test_id = $1 ORDER BY id ASC",
    [id],
  );
  return { ...test, batches, invigilators };
}

const INSERT_BATCH =
  "INSERT INTO test_batch (test_id, batch_name, batch_start_time, batch_end_time) VALUES ($1, $2, $3, $4)";
const INSERT_INVIGILATOR = "INSERT INTO test_invigilator (test_id, invigilator_name, post_name) VALUES ($1, $2, $3)";

function insert_batch(test_id: number | InsertIdOf, batch: TestBatchEntry): BatchStatement {
  return { query: INSERT_BATCH, values: [test_id, batch.batch_name, batch.batch_start_time, batch.batch_end_time] };
}

function insert_invigilators(
  test_id: number | InsertIdOf,
  invigilators: readonly TestInvigilatorEntry[],
): BatchStatement[] {
  return invigilators.map((invigilator) => ({
    query: INSERT_INVIGILATOR,
    values: [test_id, invigilator.invigilator_name, invigilator.post_name],
  }));
}

/** Stores a new test with its batches and invigilators in list order, all or nothing; gives the new test's id. */
export async function create_test(
  input: TestInput,
  batches: readonly TestBatchEntry[],
  invigilators: readonly TestInvigilatorEntry[],
): Promise<number> {
  const db = await get_database();
  const test_id = insert_id_of(0);
  const [test] = await db.batch([
    {
      query:
        "INSERT INTO test_master (test_name, test_date, duration_minutes, time_display_mode, question_paper_id) " +
        "VALUES ($1, $2, $3, $4, NULL)",
      values: [input.test_name, input.test_date, input.duration_minutes, input.time_display_mode],
    },
    ...(input.conduct ? [test_conduct_statement(test_id, input.conduct)] : []),
    ...(input.pause ? [pause_rules_statement(test_id, input.pause)] : []),
    ...batches.map((batch) => insert_batch(test_id, batch)),
    ...insert_invigilators(test_id, invigilators),
  ]);
  return test!.lastInsertId;
}

/**
 * Rewrites a test in one transaction. Batches that carry their id are updated in place, so they keep their
 * assignments; a stored batch missing from the list is removed, which is refused before anything is written while
 * candidates are assigned to it (and undoes the whole rewrite if one was assigned meanwhile). Invigilators are
 * replaced whole.
 */
export async function update_test(
  id: number,
  input: TestInput,
  batches: readonly TestBatchEntry[],
  invigilators: readonly TestInvigilatorEntry[],
): Promise<void> {
  const db = await get_database();
  const stored = await db.select<{ id: number }>("SELECT id FROM test_batch WHERE test_id = $1", [id]);
  const kept = new Set(batches.flatMap((batch) => (batch.id === undefined ? [] : [batch.id])));
  const removed = stored.map((batch) => batch.id).filter((batch_id) => !kept.has(batch_id));
  for (const batch_id of removed) {
    const [{ n }] = await db.select<{ n: number }>("SELECT COUNT(*) AS n FROM candidate_exam WHERE batch_id = $1", [
      batch_id,
    ]);
    if (n > 0) throw new Error(REMOVED_BATCH_HAS_CANDIDATES);
  }

  const statements: BatchStatement[] = [
    {
      query:
        "UPDATE test_master SET test_name = $1, test_date = $2, duration_minutes = $3, time_display_mode = $4 " +
        "WHERE id = $5",
      values: [input.test_name, input.test_date, input.duration_minutes, input.time_display_mode, id],
    },
    ...(input.conduct ? [test_conduct_statement(id, input.conduct)] : []),
    ...(input.pause ? [pause_rules_statement(id, input.pause)] : []),
    ...removed.map((batch_id) => ({
      query: "DELETE FROM test_batch WHERE id = $1 AND NOT EXISTS (SELECT 1 FROM candidate_exam WHERE batch_id = $1)",
      values: [batch_id],
      mustChange: true,
    })),
    ...batches.map((batch) =>
      batch.id === undefined
        ? insert_batch(id, batch)
        : {
            query: "UPDATE test_batch SET batch_name = $1, batch_start_time = $2, batch_end_time = $3 WHERE id = $4",
            values: [batch.batch_name, batch.batch_start_time, batch.batch_end_time, batch.id],
          },
    ),
    { query: "DELETE FROM test_invigilator WHERE test_id = $1", values: [id] },
    ...insert_invigilators(id, invigilators),
  ];
  try {
    await db.batch(statements);
  } catch (failure) {
    if (failure instanceof BatchUnchangedError) throw new Error(REMOVED_BATCH_HAS_CANDIDATES);
    throw failure;
  }
}

/** Deletes a test with its batches and invigilators; refused while candidates are assigned to it. */
export async function delete_test(id: number): Promise<void> {
  const db = await get_database();
  const [{ n }] = await db.select<{ n: number }>("SELECT COUNT(*) AS n FROM candidate_exam WHERE test_id = $1", [id]);
  if (n > 0) throw new Error(test_has_candidates_message(n));
  await db.batch([
    { query: "DELETE FROM test_batch WHERE test_id = $1", values: [id] },
    { query: "DELETE FROM test_invigilator WHERE test_id = $1", values: [id] },
    { query: "DELETE FROM test_master WHERE id = $1", values: [id] },
  ]);
}
