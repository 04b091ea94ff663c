import {
  BatchUnchangedError,
  get_database,
  type BatchStatement,
  type DatabaseHandle,
  type SqlValue,
} from "@/platform/database";
import type { TypingResult } from "@/typing/scorer";
import { queue_session_write } from "./session_write_queue";
import { supersede_other_attempts_results } from "@/foundation/superseded_results";
import { submitted_evaluation_statements, type StoredEvaluation } from "../evaluation/result_evaluations";
import { end_pause_statement } from "./exam_pause_log";
import type { SavedAutosave, TextChange } from "./saved_autosave";

/** The exam screen saves the typed text this often. */
export const AUTOSAVE_INTERVAL_MS = 5000;
/** The exam screen saves the remaining time with "In Progress" this often. */
export const SESSION_PROGRESS_INTERVAL_MS = 120000;

export type ExamSessionStatus = "In Progress" | "Paused" | "Completed";

/** One attempt of one candidate at one test. */
export interface ExamSessionRow {
  id: number;
  candidate_id: number;
  test_id: number;
  batch_id: number;
  start_time: string;
  /** Null until the submit; then the result's `completed_on`. */
  end_time: string | null;
  remaining_seconds: number | null;
  status: ExamSessionStatus;
}

/** The latest saved typing area of one session; at most one per session. */
export interface ExamAutosaveRow {
  id: number;
  session_id: number;
  typed_text: string | null;
  cursor_position: number | null;
  remaining_seconds: number | null;
  saved_at: string;
}

/** The scored submission of one session. */
export interface ExamResultRow extends TypingResult {
  id: number;
  session_id: number;
  completed_on: string;
  /** Null in rows written before the typed text was kept. */
  typed_text: string | null;
}

export interface ExamQuestionPaper {
  id: number;
  paper_name: string;
  content: string;
}

export interface ExamSetup {
  duration_minutes: number;
  time_display_mode: string | null;
  question_paper: ExamQuestionPaper | null;
}

/**
 * Names one attempt for its writes. Each write lands only while this very row still exists for this candidate: after
 * a reset or a deletion, ids start again, and a new row with the same id belongs to someone else.
 */
export interface ExamSessionKey {
  id: number;
  candidate_id: number;
  start_time: string;
}

/** The attempt's session row is gone or belongs to someone else: nothing more can be stored for it. */
export class ExamSessionLostError extends Error {
  constructor() {
    super("This exam's session no longer exists, so nothing more can be saved for it.");
    this.name = "ExamSessionLostError";
  }
}

export interface ResumableSession {
  session_id: number;
  /** With `session_id`, names the attempt for its writes. */
  start_time: string;
  typed_text: string;
  cursor_position: number;
  /** 0 when nothing is left or nothing is known. */
  remaining_seconds: number;
}

export interface SubmittedInvigilator {
  invigilator_name: string;
  post_name: string;
}

export interface SubmittedExam {
  completed_on: string;
  typed_text: string;
  /** Empty when the test row no longer exists. */
  test_name: string;
  test_date: string;
  invigilators: SubmittedInvigilator[];
  /** The candidate's compensatory minutes. */
  extra_minutes: number;
}

function now_text(): string {
  return new Date().toISOString();
}

/** A stored count as a number; NULL (or no row) means unknown. */
function stored_seconds(value: SqlValue | undefined): number {
  return value === null || value === undefined ? Number.POSITIVE_INFINITY : Number(value);
}

export async function load_exam_setup(test_id: number, language: string): Promise<ExamSetup | null> {
  const db = await get_database();
  const [test] = await db.select<{ duration_minutes: number; time_display_mode: string | null }>(
    "SELECT duration_minutes, time_display_mode FROM test_master WHERE id = $1",
    [test_id],
  );
  if (!test) return null;
  // Only the three columns the exam needs; the papers' own reader takes every column.
  const [paper] = await db.select<ExamQuestionPaper>(
    "SELECT id, paper_name, content FROM question_paper WHERE language = $1 LIMIT 1",
    [language],
  );
  return {
    duration_minutes: test.duration_minutes,
    time_display_mode: test.time_display_mode,
    question_paper: paper ?? null,
  };
}

/** The newest unfinished attempt, with the smaller of the session's and the autosave's remaining time. */
export async function find_resumable_session(candidate_id: number, test_id: number): Promise<ResumableSession | null> {
  const db = await get_database();
  const [session] = await db.select<{ id: number; start_time: string; remaining_seconds: SqlValue }>(
    "SELECT id, start_time, remaining_seconds FROM exam_session" +
      " WHERE candidate_id = $1 AND test_id = $2 AND status IN ('In Progress', 'Paused')" +
      " ORDER BY id DESC LIMIT 1",
    [candidate_id, test_id],
  );
  if (!session) return null;
  const [autosave] = await db.select<{
    typed_text: string | null;
    cursor_position: number | null;
    remaining_seconds: SqlValue;
  }>("SELECT typed_text, cursor_position, remaining_seconds FROM exam_autosave WHERE session_id = $1", [session.id]);
  // A failed autosave can leave its row behind the session row, so the smaller value is the safe one.
  const remaining = Math.min(stored_seconds(session.remaining_seconds), stored_seconds(autosave?.remaining_seconds));
  return {
    session_id: session.id,
    start_time: session.start_time,
    typed_text: autosave?.typed_text ?? "",
    cursor_position: autosave?.cursor_position ?? 0,
    remaining_seconds: Number.isFinite(remaining) ? remaining : 0,
  };
}

/** Starts an attempt; gives the key its writes go by. */
export async function create_exam_session(
  candidate_id: number,
  test_id: number,
  batch_id: number,
  remaining_seconds: number,
): Promise<ExamSessionKey> {
  const start_time = now_text();
  const db = await get_database();
  const { lastInsertId } = await db.execute(
    "INSERT INTO exam_session (candidate_id, test_id, batch_id, start_time, end_time, remaining_seconds, status)" +
      " VALUES ($1, $2, $3, $4, NULL, $5, 'In Progress')",
    [candidate_id, test_id, batch_id, start_time, remaining_seconds],
  );
  return { id: lastInsertId, candidate_id, start_time };
}

// The WHERE of every write of an attempt; the key's three values are $1..$3 of the statement.
export const THIS_SESSION = "id = $1 AND candidate_id = $2 AND start_time = $3";

export function key_values(session: ExamSessionKey): SqlValue[] {
  return [session.id, session.candidate_id, session.start_time];
}

/** Whether the attempt's row is still there (in any status). */
export async function session_exists(db: DatabaseHandle, session: ExamSessionKey): Promise<boolean> {
  const rows = await db.select(`SELECT id FROM exam_session WHERE ${THIS_SESSION}`, key_values(session));
  return rows.length > 0;
}

/**
 * Saves the remaining time and status of an unfinished attempt; a submitted one stays as it is. Statements given in
 * `also` (the pause log's) land in the same transaction, and only while the attempt is unfinished.
 */
export function update_session_progress(
  session: ExamSessionKey,
  remaining_seconds: number,
  status: ExamSessionStatus = "In Progress",
  also: readonly BatchStatement[] = [],
): Promise<void> {
  return queue_session_write(session.id, async () => {
    const db = await get_database();
    const update = `UPDATE exam_session SET remaining_seconds = $4, status = $5 WHERE ${THIS_SESSION} AND status <> 'Completed'`;
    const values = [...key_values(session), remaining_seconds, status];
    if (also.length === 0) {
      const { rowsAffected } = await db.execute(update, values);
      if (rowsAffected === 0 && !(await session_exists(db, session))) throw new ExamSessionLostError();
      return;
    }
    try {
      await db.batch([{ query: update, values, mustChange: true }, ...also]);
    } catch (failure) {
      if (!(failure instanceof BatchUnchangedError)) throw failure;
      if (!(await session_exists(db, session))) throw new ExamSessionLostError();
    }
  });
}

/**
 * Saves the typing area and the session's time in one transaction. A save that comes while another write of the
 * session runs waits for it; of the saves waiting, only the newest is sent. Given what the row is known to hold
 * (`saved`), only the text after the part already stored is sent (nothing at rest), with the time and the caret.
 */
export function autosave_exam(
  session: ExamSessionKey,
  typed_text: string,
  cursor_position: number,
  remaining_seconds: number,
  saved?: SavedAutosave,
): Promise<void> {
  const saved_at = now_text();
  const write = async () => {
    const db = await get_database();
    try {
      // Decided when the write runs: every earlier write of the session has ended by then.
      const change = saved?.change_to(session, typed_text) ?? null;
      const stored =
        change !== null && (await save_change(db, session, change, cursor_position, remaining_seconds, saved_at));
      if (!stored) {
        saved?.forget();
        if (!(await save_with_text(db, session, typed_text, cursor_position, remaining_seconds, saved_at))) return;
      }
      saved?.wrote(session, typed_text);
    } catch (failure) {
      // After any failure the next save carries the whole text again.
      saved?.forget();
      throw failure;
    }
  };
  return queue_session_write(session.id, write, { newest_only: true });
}

const SESSION_TIME = `UPDATE exam_session SET remaining_seconds = $4 WHERE ${THIS_SESSION} AND status <> 'Completed'`;

/**
 * The change beside the stored text, with the time and caret; false when the row does not hold the text it is known
 * to hold, or the running session is not there to take them.
 */
async function save_change(
  db: DatabaseHandle,
  session: ExamSessionKey,
  change: TextChange,
  cursor_position: number,
  remaining_seconds: number,
  saved_at: string,
): Promise<boolean> {
  try {
    await db.batch([
      { query: SESSION_TIME, values: [...key_values(session), remaining_seconds], mustChange: true },
      {
        query:
          "UPDATE exam_autosave SET typed_text = substr(typed_text, 1, $2) || $3, cursor_position = $4," +
          " remaining_seconds = $5, saved_at = $6 WHERE session_id = $1 AND length(typed_text) = $7",
        values: [
          session.id,
          change.keep,
          change.tail,
          cursor_position,
          remaining_seconds,
          saved_at,
          change.stored_length,
        ],
        mustChange: true,
      },
    ]);
    return true;
  } catch (failure) {
    // Undone as a whole; the save with the text tells a finished or vanished attempt from a missing row.
    if (failure instanceof BatchUnchangedError) return false;
    throw failure;
  }
}

/** The whole typing area; true when it was stored, false when the attempt is finished (it keeps no autosave). */
async function save_with_text(
  db: DatabaseHandle,
  session: ExamSessionKey,
  typed_text: string,
  cursor_position: number,
  remaining_seconds: number,
  saved_at: string,
): Promise<boolean> {
  try {
    await db.batch([
      { query: SESSION_TIME, values: [...key_values(session), remaining_seconds], mustChange: true },
      // The row is made empty first, so the text (the largest part of every save) crosses the bridge once.
      {
        query:
          "INSERT INTO exam_autosave (session_id, typed_text, cursor_position, remaining_seconds, saved_at)" +
          " SELECT $1, '', 0, $2, $3 WHERE NOT EXISTS (SELECT 1 FROM exam_autosave WHERE session_id = $1)",
        values: [session.id, remaining_seconds, saved_at],
      },
      {
        query:
          "UPDATE exam_autosave SET typed_text = $2, cursor_position = $3, remaining_seconds = $4, saved_at = $5" +
          " WHERE session_id = $1",
        values: [session.id, typed_text, cursor_position, remaining_seconds, saved_at],
      },
    ]);
    return true;
  } catch (failure) {
    if (!(failure instanceof BatchUnchangedError)) throw failure;
    // A submitted attempt keeps no autosave; a vanished one is lost.
    if (!(await session_exists(db, session))) throw new ExamSessionLostError();
    return false;
  }
}

/**
 * Stores the result (with its evaluation) and closes the attempt and its assignment in one transaction: a cut anywhere leaves either the
 * running attempt with its autosave, or the finished one with its result. An attempt already submitted is left as
 * it is; a result row left by an older, interrupted submit is replaced rather than joined by a second one.
 */
export function submit_exam_result(
  session: ExamSessionKey,
  assignment_id: number,
  remaining_seconds: number,
  typed_text: string,
  result: TypingResult,
  evaluation: StoredEvaluation | null = null,
): Promise<void> {
  return queue_session_write(session.id, async () => {
    const completed_on = now_text();
    const db = await get_database();
    const stored = [
      session.id,
      result.gross_wpm,
      result.net_wpm,
      result.total_characters,
      result.correct_characters,
      result.incorrect_characters,
      result.accuracy_percentage,
      completed_on,
      typed_text,
    ];
    try {
      await db.batch([
        {
          query:
            "UPDATE exam_session SET end_time = $4, remaining_seconds = $5, status = 'Completed'" +
            ` WHERE ${THIS_SESSION} AND status IN ('In Progress', 'Paused')`,
          values: [...key_values(session), completed_on, remaining_seconds],
          mustChange: true,
        },
        {
          query: "UPDATE candidate_exam SET status = 'Completed' WHERE id = $1 AND candidate_id = $2",
          values: [assignment_id, session.candidate_id],
          mustChange: true,
        },
        {
          query:
            "UPDATE result SET gross_wpm = $2, net_wpm = $3, total_characters = $4, correct_characters = $5," +
            " incorrect_characters = $6, accuracy_percentage = $7, completed_on = $8, typed_text = $9" +
            " WHERE session_id = $1",
          values: stored,
        },
        {
          query:
            "INSERT INTO result (session_id, gross_wpm, net_wpm, total_characters, correct_characters," +
            " incorrect_characters, accuracy_percentage, completed_on, typed_text)" +
            " SELECT $1, $2, $3, $4, $5, $6, $7, $8, $9" +
            " WHERE NOT EXISTS (SELECT 1 FROM result WHERE session_id = $1)",
          values: stored,
        },
        // One current result per candidate and test: an earlier attempt's result is set aside, never deleted.
        supersede_other_attempts_results(session.id, completed_on),
        ...(evaluation ? submitted_evaluation_statements(session.id, evaluation) : []),
        // A submit while paused ends the pause with it.
        end_pause_statement(session.id, completed_on),
        { query: "DELETE FROM exam_autosave WHERE session_id = $1", values: [session.id] },
      ]);
    } catch (failure) {
      if (!(failure instanceof BatchUnchangedError)) throw failure;
      if (!(await was_submitted(db, session))) throw new ExamSessionLostError();
    }
  });
}

/** The attempt is closed with a stored result: a repeated submit (its answer lost on the way) has nothing to do. */
async function was_submitted(db: DatabaseHandle, session: ExamSessionKey): Promise<boolean> {
  const rows = await db.select(
    `SELECT id FROM exam_session WHERE ${THIS_SESSION} AND status = 'Completed'` +
      " AND EXISTS (SELECT 1 FROM result WHERE session_id = $1)",
    key_values(session),
  );
  return rows.length > 0;
}

/** What the answer sheet needs of a stored submission; nothing when the session has no result. */
export async function load_submitted_exam(session_id: number, test_id: number): Promise<SubmittedExam | null> {
  const db = await get_database();
  const [result] = await db.select<{ completed_on: string; typed_text: string | null }>(
    "SELECT completed_on, typed_text FROM result WHERE session_id = $1 ORDER BY id DESC LIMIT 1",
    [session_id],
  );
  if (!result) return null;
  const [test] = await db.select<{ test_name: string | null; test_date: string | null }>(
    "SELECT test_name, test_date, duration_minutes FROM test_master WHERE id = $1",
    [test_id],
  );
  const invigilators = await db.select<SubmittedInvigilator>(
    "SELECT invigilator_name, post_name FROM test_invigilator WHERE test_id = $1 ORDER BY id ASC",
    [test_id],
  );
  const [candidate] = await db.select<{ extra_minutes: number | null }>(
    "SELECT c.extra_minutes FROM exam_session s JOIN candidate c ON c.id = s.candidate_id WHERE s.id = $1",
    [session_id],
  );
  return {
    extra_minutes: Number(candidate?.extra_minutes ?? 0),
    completed_on: result.completed_on,
    typed_text: result.typed_text ?? "",
    test_name: test?.test_name ?? "",
    test_date: test?.test_date ?? "",
    invigilators,
  };
}
