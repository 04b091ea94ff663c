import {
  add_candidate,
  new_candidate_statements,
  roll_in_test_key,
  roll_in_use_message,
  rolls_in_use,
  type CandidateInput,
} from "@/setup/candidates/candidate_records";
import { normalize_roll_number, validate_roll_number } from "@/setup/candidates/roll_numbers";
import { get_database, type BatchStatement } from "@/platform/database";
import { error_text } from "@/platform/error_text";

export interface BulkCandidate {
  input: CandidateInput;
  /** The hash of the row's checked password; none when the password is refused. */
  password_hash: string | undefined;
}

/** Each row's outcome: null when added, else the message the row shows. */
export type BulkChunkOutcome = (string | null)[];

const failure_text = (failure: unknown) => error_text(failure) || "Failed to import";

/**
 * Adds a run of rows as adding them one after another would, in one read and one transaction: a roll number taken
 * in its test, in the database or by an earlier row of the run, fails that row with the same message, and so does a
 * refused field. The rows that pass go in one batch, so a run is stored whole or not at all; should the batch fail,
 * the run is added row by row instead, each row keeping its own outcome.
 */
export async function add_bulk_chunk(rows: readonly BulkCandidate[]): Promise<BulkChunkOutcome> {
  const rolls = rows.map(({ input }) => normalize_roll_number(input.roll_number));
  const held = await rolls_in_use(rows.map(({ input }, i) => ({ roll: rolls[i], test_id: input.test_id })));
  const outcome: BulkChunkOutcome = [];
  const statements: BatchStatement[] = [];
  const batched: number[] = [];
  rows.forEach(({ input, password_hash }, i) => {
    const roll = rolls[i];
    const key = roll_in_test_key(roll, input.test_id);
    try {
      const refused = validate_roll_number(roll);
      if (refused) throw new Error(refused);
      const holder = held.get(key);
      if (holder !== undefined) throw new Error(roll_in_use_message(roll, holder));
      statements.push(...new_candidate_statements(input, roll, password_hash, statements.length));
      held.set(key, input.name_english);
      batched.push(i);
      outcome.push(null);
    } catch (failure) {
      outcome.push(failure_text(failure));
    }
  });
  if (statements.length === 0) return outcome;
  try {
    await (await get_database()).batch(statements);
  } catch {
    for (const i of batched) {
      try {
        await add_candidate(rows[i].input, rows[i].password_hash);
      } catch (failure) {
        outcome[i] = failure_text(failure);
      }
    }
  }
  return outcome;
}
