import { useCallback, useRef, useState } from "react";
import type { CandidateExamRow } from "@/foundation/candidate_exam_row";
import type { TypingConduct } from "@/typing/conduct/typing_conduct";
import { create_value_store, type ValueStore } from "@/typing/value_store";
import { ExamSessionLostError, type ExamSetup } from "./exam_records";
import { new_live_attempt, type LiveAttempt } from "./live_attempt";
import { log_failure, useExamClock, type UnlessLost } from "./use_exam_clock";
import { usePauseControl, type PauseControl } from "./use_pause_control";
import { useExamStart } from "./use_exam_start";
import { useExamSubmit, type SubmittedAttempt } from "./use_exam_submit";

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
  /** The seconds left; only the clock reads them, so a second never re-renders the whole screen. */
  countdown: ValueStore<number>;
  /** The typed text; only the parts that show it read it, so a key never re-renders the whole screen. */
  typed: ValueStore<string>;
  resumed: boolean;
  paused: boolean;
  finishing: boolean;
  completed: boolean;
  /** The stored attempt, once the submit has succeeded. */
  submitted: SubmittedAttempt | null;
  submitError: string | null;
  autosaveFailing: boolean;
  /** The test's pause rules, the pauses taken and the pause notices. */
  pause: PauseControl;
  /** The typing area's content and caret after an edit. */
  edit(text: string, caret: number): void;
  togglePause(): void;
  submit(): void;
  retrySubmit(): void;
}

/**
 * One timed attempt: the start or resume, the clock and its saves, and the submit, sharing the attempt's latest
 * values so typing never restarts a timer.
 */
export function useExamSession(candidate: CandidateExamRow): ExamSession {
  const live = useRef<LiveAttempt>(new_live_attempt());
  const [countdown] = useState(() => create_value_store(0));
  const [typed] = useState(() => create_value_store(""));
  const [lost, set_lost] = useState(false);

  const set_remaining = useCallback(
    (seconds: number) => {
      live.current.remainingSeconds = seconds;
      countdown.set(seconds);
    },
    [countdown],
  );
  const mark_lost = useCallback(() => set_lost(true), []);
  // A write that finds its session gone ends the attempt on screen; every other failure is the caller's to report.
  const unless_lost = useCallback<UnlessLost>(
    (report) => (failure) => {
      if (failure instanceof ExamSessionLostError) set_lost(true);
      else report(failure);
    },
    [],
  );

  const pause = usePauseControl(live, unless_lost(log_failure("Pause/resume update failed:")));
  const start = useExamStart(candidate, live, {
    setRemaining: set_remaining,
    showTyped: typed.set,
    preparePauses: pause.prepare,
  });
  const finish = useExamSubmit(candidate, live, mark_lost);
  const completed = finish.submitted !== null;
  const running = !start.preparing && start.fatal === null && !completed && !lost && !start.refused;
  const clock = useExamClock(live, running, {
    paused: pause.paused,
    setRemaining: set_remaining,
    submit: finish.submit,
    unlessLost: unless_lost,
  });

  const edit = useCallback(
    (text: string, at: number) => {
      live.current.typedText = text;
      live.current.caret = at;
      typed.set(text);
    },
    [typed],
  );

  return {
    ...start,
    lost,
    countdown,
    typed,
    paused: pause.paused,
    pause,
    finishing: finish.finishing,
    completed,
    submitted: finish.submitted,
    submitError: finish.submitError,
    autosaveFailing: clock.autosaveFailing,
    edit,
    // The typed text is not saved by a pause.
    togglePause: pause.toggle,
    submit: finish.submit,
    retrySubmit: finish.retrySubmit,
  };
}
