import { useEffect, useState, type RefObject } from "react";
import { useCloseGuard } from "@/foundation/closing/use_close_guard";
import {
  AUTOSAVE_INTERVAL_MS,
  autosave_exam,
  SESSION_PROGRESS_INTERVAL_MS,
  update_session_progress,
} from "./exam_records";
import { EXAM_CLOSE_QUESTION, save_exam_before_close } from "./exam_close_save";
import type { LiveAttempt } from "./live_attempt";
import { SavedAutosave } from "./saved_autosave";

const COUNTDOWN_INTERVAL_MS = 1000;

export interface ExamClock {
  autosaveFailing: boolean;
}

/** Turns a save's failure into the screen's report of it; a vanished session is reported apart. */
export type UnlessLost = (report: (failure: unknown) => void) => (failure: unknown) => void;

interface ClockHooks {
  /** Paused, the countdown and the saves wait; each restarts its period on every pause and un-pause. */
  paused: boolean;
  setRemaining(seconds: number): void;
  submit(): void;
  unlessLost: UnlessLost;
}

export function log_failure(lead: string) {
  return (failure: unknown) => console.error(lead, failure);
}

/**
 * While the attempt runs: the countdown (submitting at zero), the autosave of the text, the session's progress,
 * and the save when the window closes.
 */
export function useExamClock(live: RefObject<LiveAttempt>, running: boolean, hooks: ClockHooks): ExamClock {
  const [autosave_failing, set_autosave_failing] = useState(false);
  // Outlives the pauses, which restart the timers below.
  const [saved] = useState(() => new SavedAutosave());
  const { paused, setRemaining, submit, unlessLost } = hooks;

  // A close waits for a submit under way; otherwise it saves the text and time as they stand.
  useCloseGuard(running, EXAM_CLOSE_QUESTION, async () => {
    const attempt = live.current;
    if (attempt.submitting) {
      await attempt.submitRunning;
      return;
    }
    if (attempt.session === null) return;
    await save_exam_before_close({
      session: attempt.session,
      typedText: attempt.typedText,
      caret: attempt.caret,
      remainingSeconds: attempt.remainingSeconds,
      paused: attempt.paused,
    });
  });

  useEffect(() => {
    if (!running) return;
    const attempt = live.current;
    // Restarted, each period afresh, on every pause and un-pause.
    const countdown = setInterval(() => {
      if (paused) return;
      const next = Math.max(0, attempt.remainingSeconds - 1);
      setRemaining(next);
      if (next === 0) submit();
    }, COUNTDOWN_INTERVAL_MS);
    const saves_allowed = () => !paused && attempt.session !== null && !attempt.submitting;
    const autosave = setInterval(() => {
      if (!saves_allowed()) return;
      autosave_exam(attempt.session!, attempt.typedText, attempt.caret, attempt.remainingSeconds, saved).then(
        () => set_autosave_failing(false),
        unlessLost((failure: unknown) => {
          console.error("Autosave failed:", failure);
          set_autosave_failing(true);
        }),
      );
    }, AUTOSAVE_INTERVAL_MS);
    const progress = setInterval(() => {
      if (!saves_allowed()) return;
      update_session_progress(attempt.session!, attempt.remainingSeconds, "In Progress").catch(
        unlessLost(log_failure("Session progress update failed:")),
      );
    }, SESSION_PROGRESS_INTERVAL_MS);
    return () => {
      clearInterval(countdown);
      clearInterval(autosave);
      clearInterval(progress);
    };
  }, [live, running, paused, submit, setRemaining, unlessLost, saved]);

  return { autosaveFailing: autosave_failing };
}
