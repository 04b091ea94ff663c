import { autosave_exam, update_session_progress, type ExamSessionKey } from "./exam_records";
import { end_pause_statement } from "./exam_pause_log";

export const EXAM_CLOSE_QUESTION =
  "The test is still running. Your typing will be saved and the test can be resumed. Close anyway?";

export interface ExamSnapshot {
  session: ExamSessionKey;
  typedText: string;
  caret: number;
  remainingSeconds: number;
  paused: boolean;
}

/** Saves a running attempt as it stands, so the next start resumes it with nothing lost. */
export async function save_exam_before_close(snapshot: ExamSnapshot): Promise<void> {
  const { session, typedText, caret, remainingSeconds, paused } = snapshot;
  // A pause ends with the program: the time it is not running is not the candidate's pause.
  const pause_log = paused ? [end_pause_statement(session.id, new Date().toISOString())] : [];
  await Promise.all([
    autosave_exam(session, typedText, caret, remainingSeconds),
    update_session_progress(session, remainingSeconds, paused ? "Paused" : "In Progress", pause_log),
  ]);
}
