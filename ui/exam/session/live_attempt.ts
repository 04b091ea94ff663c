import type { ExamSessionKey } from "./exam_records";

/**
 * The running attempt's latest values. The timers, the submit and the close save read them here, so typing and
 * ticking never restart a timer.
 */
export interface LiveAttempt {
  session: ExamSessionKey | null;
  paper: string;
  totalSeconds: number;
  remainingSeconds: number;
  typedText: string;
  caret: number;
  paused: boolean;
  /** Set from the start of a submit until it fails, and for good once it succeeds. */
  submitting: boolean;
  submitRunning: Promise<boolean> | null;
}

export function new_live_attempt(): LiveAttempt {
  return {
    session: null,
    paper: "",
    totalSeconds: 0,
    remainingSeconds: 0,
    typedText: "",
    caret: 0,
    paused: false,
    submitting: false,
    submitRunning: null,
  };
}
