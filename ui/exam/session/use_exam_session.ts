import { useCallback, useEffect, useRef, useState } from "react";
import type { CandidateExamRow } from "@/foundation/candidate_exam_row";
import { set_candidate_exam_status } from "@/setup/candidates/candidate_records";
import { error_text } from "@/platform/error_text";
import { useScreenAction } from "@/kit/use_screen_action";
import { compute_typing_result } from "@/typing/scorer";
import { passage_for_keyboard } from "@/typing/unicode_hindi";
import { evaluate_submission } from "../evaluation/evaluate_submission";
import {
  AUTOSAVE_INTERVAL_MS,
  autosave_exam,
  create_exam_session,
  ExamSessionLostError,
  find_resumable_session,
  load_exam_setup,
  SESSION_PROGRESS_INTERVAL_MS,
  submit_exam_result,
  update_session_progress,
  type ExamSessionKey,
  type ExamSetup,
} from "./exam_records";
import { load_exam_terms } from "./exam_terms";
import { DEFAULT_TYPING_CONDUCT, type TypingConduct } from "@/typing/conduct/typing_conduct";
import { EXAM_CLOSE_QUESTION, save_exam_before_close } from "./exam_close_save";
import { useCloseGuard } from "@/foundation/closing/use_close_guard";
import { read_assignment_open } from "./exam_entry";

const COUNTDOWN_INTERVAL_MS = 1000;

export interface SubmittedAttempt {
  sessionId: number;
  typedText: string;
}

export interface ExamSession {
  preparing: boolean;
  fatal: string | null;
  /** The assignment is finished or no longer this candidate's: the screen leaves without starting anything. */
  refused: boolean;
  /** The attempt's session row vanished (a reset, a deletion): nothing more is stored, the typed text stays. */
  lost: boolean;
  setup: ExamSetup | null;
  /** The test's rules for the typing box and the passage. */
  conduct: TypingConduct;
  totalSeconds: number;
  remainingSeconds: number;
  typedText: string;
  resumed: boolean;
  paused: boolean;
  finishing: boolean;
  completed: boolean;
  /** The stored attempt, once the submit has succeeded. */
  submitted: SubmittedAttempt | null;
  submitError: string | null;
  autosaveFailing: boolean;
  /** The typing area's content and caret after an edit. */
  edit(text: string, caret: number): void;
  togglePause(): void;
  submit(): void;
  retrySubmit(): void;
}

function log_failure(lead: string) {
  return (failure: unknown) => console.error(lead, failure);
}

/**
 * One timed attempt: start or resume, the countdown and the two timed saves, pause, and the submit. The timers read
 * the latest values from refs, so typing never restarts them.
 */
export function useExamSession(candidate: CandidateExamRow): ExamSession {
  const [preparing, set_preparing] = useState(true);
  const [fatal, set_fatal] = useState<string | null>(null);
  const [refused, set_refused] = useState(false);
  const [lost, set_lost] = useState(false);
  const [setup, set_setup] = useState<ExamSetup | null>(null);
  const [conduct, set_conduct] = useState<TypingConduct>(DEFAULT_TYPING_CONDUCT);
  const [total_seconds, set_total_seconds] = useState(0);
  const [remaining_seconds, set_remaining_seconds] = useState(0);
  const [typed_text, set_typed_text] = useState("");
  const [resumed, set_resumed] = useState(false);
  const [paused, set_paused] = useState(false);
  const [submitted, set_submitted] = useState<SubmittedAttempt | null>(null);
  const completed = submitted !== null;
  const [autosave_failing, set_autosave_failing] = useState(false);
  const submit_action = useScreenAction();
  const { run: run_action, setError: set_submit_error } = submit_action;

  const started = useRef(false);
  const session_id = useRef<ExamSessionKey | null>(null);
  const paper = useRef("");
  const total = useRef(0);
  const remaining = useRef(0);
  const typed = useRef("");
  const caret = useRef(0);
  const paused_now = useRef(false);
  // Set from the start of a submit until it fails, and for good once it succeeds.
  const submit_guard = useRef(false);
  const submit_running = useRef<Promise<boolean> | null>(null);

  const set_remaining = useCallback((seconds: number) => {
    remaining.current = seconds;
    set_remaining_seconds(seconds);
  }, []);

  useEffect(() => {
    // Once per visit, also when a development render mounts the screen twice.
    if (started.current) return;
    started.current = true;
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
        paper.current = loaded.question_paper.content ?? "";
        const terms = await load_exam_terms(candidate.test_id, candidate.id);
        set_conduct(terms.conduct);
        // A Unicode Hindi keyboard is typed, scored and evaluated against the paper in Unicode.
        paper.current = passage_for_keyboard(paper.current, candidate.language, terms.conduct.hindi_keyboard);
        total.current = (loaded.duration_minutes + terms.extraMinutes) * 60;
        set_total_seconds(total.current);
        const found = await find_resumable_session(candidate.id, candidate.test_id);
        if (found && found.remaining_seconds > 0) {
          session_id.current = { id: found.session_id, candidate_id: candidate.id, start_time: found.start_time };
          set_remaining(Math.min(found.remaining_seconds, total.current));
          typed.current = found.typed_text;
          caret.current = found.cursor_position;
          set_typed_text(found.typed_text);
          set_resumed(true);
          await update_session_progress(session_id.current, remaining.current, "In Progress");
        } else {
          set_remaining(total.current);
          session_id.current = await create_exam_session(
            candidate.id,
            candidate.test_id,
            candidate.batch_id,
            total.current,
          );
        }
        await set_candidate_exam_status(candidate.exam_id, "In Progress");
      } catch (failure) {
        console.error("Failed to initialize exam:", failure);
        set_fatal(`Failed to start the exam: ${error_text(failure)}. Please go back and try again.`);
      } finally {
        set_preparing(false);
      }
    })();
  }, [candidate, set_remaining]);

  const submit = useCallback(() => {
    const session = session_id.current;
    if (submit_guard.current || session === null) return;
    submit_guard.current = true;
    submit_running.current = run_action(
      "submit",
      async () => {
        const text = typed.current;
        const left = remaining.current;
        const result = compute_typing_result(paper.current, text, total.current - left);
        try {
          // Inside the guard's reach: a failed read here must leave the submit open to a retry.
          const evaluation = await evaluate_submission(candidate, paper.current, text, total.current, left);
          await submit_exam_result(session, candidate.exam_id, left, text, result, evaluation);
        } catch (failure) {
          console.error("Failed to complete exam:", failure);
          if (failure instanceof ExamSessionLostError) {
            set_lost(true);
            return;
          }
          submit_guard.current = false;
          throw failure;
        }
        set_submitted({ sessionId: session.id, typedText: text });
      },
      // The error stays until "Retry saving" clears it, also while the countdown keeps retrying.
      { failureLead: "Could not save the result: ", keepMessages: true },
    );
  }, [candidate, run_action]);

  const retrySubmit = useCallback(() => {
    set_submit_error(null);
    submit();
  }, [set_submit_error, submit]);

  // A write that finds its session gone ends the attempt on screen; every other failure is the caller's to report.
  const unless_lost = useCallback(
    (report: (failure: unknown) => void) => (failure: unknown) => {
      if (failure instanceof ExamSessionLostError) set_lost(true);
      else report(failure);
    },
    [],
  );

  const running = !preparing && fatal === null && !completed && !lost && !refused;
  // A close waits for a submit under way; otherwise it saves the text and time as they stand.
  useCloseGuard(running, EXAM_CLOSE_QUESTION, async () => {
    if (submit_guard.current) {
      await submit_running.current;
      return;
    }
    if (session_id.current === null) return;
    await save_exam_before_close({
      session: session_id.current,
      typedText: typed.current,
      caret: caret.current,
      remainingSeconds: remaining.current,
      paused: paused_now.current,
    });
  });
  useEffect(() => {
    if (!running) return;
    // Restarted, each period afresh, on every pause and un-pause.
    const countdown = setInterval(() => {
      if (paused) return;
      const next = Math.max(0, remaining.current - 1);
      set_remaining(next);
      if (next === 0) submit();
    }, COUNTDOWN_INTERVAL_MS);
    const saves_allowed = () => !paused && session_id.current !== null && !submit_guard.current;
    const autosave = setInterval(() => {
      if (!saves_allowed()) return;
      autosave_exam(session_id.current!, typed.current, caret.current, remaining.current).then(
        () => set_autosave_failing(false),
        unless_lost((failure: unknown) => {
          console.error("Autosave failed:", failure);
          set_autosave_failing(true);
        }),
      );
    }, AUTOSAVE_INTERVAL_MS);
    const progress = setInterval(() => {
      if (!saves_allowed()) return;
      update_session_progress(session_id.current!, remaining.current, "In Progress").catch(
        unless_lost(log_failure("Session progress update failed:")),
      );
    }, SESSION_PROGRESS_INTERVAL_MS);
    return () => {
      clearInterval(countdown);
      clearInterval(autosave);
      clearInterval(progress);
    };
  }, [running, paused, submit, set_remaining, unless_lost]);

  const edit = useCallback((text: string, at: number) => {
    typed.current = text;
    caret.current = at;
    set_typed_text(text);
  }, []);

  const togglePause = useCallback(() => {
    const next = !paused_now.current;
    paused_now.current = next;
    set_paused(next);
    const session = session_id.current;
    if (session === null) return;
    // The typed text is not saved by a pause.
    update_session_progress(session, remaining.current, next ? "Paused" : "In Progress").catch(
      unless_lost(log_failure("Pause/resume update failed:")),
    );
  }, [unless_lost]);

  return {
    preparing,
    fatal,
    refused,
    lost,
    setup,
    conduct,
    totalSeconds: total_seconds,
    remainingSeconds: remaining_seconds,
    typedText: typed_text,
    resumed,
    paused,
    finishing: submit_action.busy,
    completed,
    submitted,
    submitError: submit_action.error,
    autosaveFailing: autosave_failing,
    edit,
    togglePause,
    submit,
    retrySubmit,
  };
}
