import { useEffect, useRef, useState, type RefObject } from "react";
import type { CandidateExamRow } from "@/foundation/candidate_exam_row";
import { set_candidate_exam_status } from "@/setup/candidates/candidate_records";
import { error_text } from "@/platform/error_text";
import { DEFAULT_TYPING_CONDUCT, type TypingConduct } from "@/typing/conduct/typing_conduct";
import {
  create_exam_session,
  find_resumable_session,
  load_exam_setup,
  update_session_progress,
  type ExamSessionKey,
  type ExamSetup,
} from "./exam_records";
import { load_exam_terms } from "./exam_terms";
import { read_assignment_open } from "./exam_entry";
import type { LiveAttempt } from "./live_attempt";
import { attempt_moved_away, MOVED_AWAY_TEXT, take_over_attempt } from "./seat_move";
import { passage_for_keyboard } from "@/typing/unicode_hindi";

export interface ExamStart {
  preparing: boolean;
  fatal: string | null;
  /** The assignment is finished or no longer this candidate's: the screen leaves without starting anything. */
  refused: boolean;
  setup: ExamSetup | null;
  conduct: TypingConduct;
  totalSeconds: number;
  resumed: boolean;
}

/** What the start hands the rest of the attempt: the time left and the text typed so far. */
export interface StartOutlets {
  setRemaining(seconds: number): void;
  showTyped(text: string): void;
  /** Reads the test's pause rules and the attempt's earlier pauses. */
  preparePauses(test_id: number, session: ExamSessionKey): Promise<void>;
}

/**
 * Loads the paper and the test's terms, then resumes the candidate's unfinished session or creates one, and marks the
 * assignment in progress.
 */
export function useExamStart(
  candidate: CandidateExamRow,
  live: RefObject<LiveAttempt>,
  outlets: StartOutlets,
): ExamStart {
  const [preparing, set_preparing] = useState(true);
  const [fatal, set_fatal] = useState<string | null>(null);
  const [refused, set_refused] = useState(false);
  const [setup, set_setup] = useState<ExamSetup | null>(null);
  const [conduct, set_conduct] = useState<TypingConduct>(DEFAULT_TYPING_CONDUCT);
  const [total_seconds, set_total_seconds] = useState(0);
  const [resumed, set_resumed] = useState(false);
  const started = useRef(false);
  const { setRemaining, showTyped, preparePauses } = outlets;

  useEffect(() => {
    // Once per visit, also when a development render mounts the screen twice.
    if (started.current) return;
    started.current = true;
    const attempt = live.current;
    void (async () => {
      try {
        // The home's row may be stale (a submit since, another tab of history): the stored assignment decides.
        if (!(await read_assignment_open(candidate))) {
          set_refused(true);
          return;
        }
        const loaded = await load_exam_setup(candidate.test_id, candidate.language);
        if (!loaded?.question_paper) {
          set_fatal(`No ${candidate.language} question paper found. Please load one in Question Paper setup first.`);
          return;
        }
        set_setup(loaded);
        attempt.paper = loaded.question_paper.content ?? "";
        const terms = await load_exam_terms(candidate.test_id, candidate.id);
        set_conduct(terms.conduct);
        // A Unicode Hindi keyboard is typed, scored and evaluated against the paper in Unicode.
        attempt.paper = passage_for_keyboard(attempt.paper, candidate.language, terms.conduct.hindi_keyboard);
        attempt.totalSeconds = (loaded.duration_minutes + terms.extraMinutes) * 60;
        set_total_seconds(attempt.totalSeconds);
        // An attempt taken over by a spare seat goes on there, never here as well.
        if (await attempt_moved_away(candidate.id, candidate.test_id)) {
          set_fatal(MOVED_AWAY_TEXT);
          return;
        }
        const found = await find_resumable_session(candidate.id, candidate.test_id);
        if (found && found.remaining_seconds > 0) {
          await take_over_attempt(found.session_id);
          attempt.session = { id: found.session_id, candidate_id: candidate.id, start_time: found.start_time };
          setRemaining(Math.min(found.remaining_seconds, attempt.totalSeconds));
          attempt.typedText = found.typed_text;
          attempt.caret = found.cursor_position;
          showTyped(found.typed_text);
          set_resumed(true);
          await update_session_progress(attempt.session, attempt.remainingSeconds, "In Progress");
        } else {
          setRemaining(attempt.totalSeconds);
          attempt.session = await create_exam_session(
            candidate.id,
            candidate.test_id,
            candidate.batch_id,
            attempt.totalSeconds,
          );
        }
        await preparePauses(candidate.test_id, attempt.session);
        await set_candidate_exam_status(candidate.exam_id, "In Progress");
      } catch (failure) {
        console.error("Failed to initialize exam:", failure);
        set_fatal(`Failed to start the exam: ${error_text(failure)}. Please go back and try again.`);
      } finally {
        set_preparing(false);
      }
    })();
  }, [candidate, live, setRemaining, showTyped, preparePauses]);

  return { preparing, fatal, refused, setup, conduct, totalSeconds: total_seconds, resumed };
}
