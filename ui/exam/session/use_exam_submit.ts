import { useCallback, useState, type RefObject } from "react";
import type { CandidateExamRow } from "@/foundation/candidate_exam_row";
import { useScreenAction } from "@/kit/use_screen_action";
import { compute_typing_result } from "@/typing/scorer";
import { evaluate_submission } from "../evaluation/evaluate_submission";
import { ExamSessionLostError, submit_exam_result } from "./exam_records";
import type { LiveAttempt } from "./live_attempt";

export interface SubmittedAttempt {
  sessionId: number;
  typedText: string;
}

export interface ExamSubmit {
  finishing: boolean;
  /** The stored attempt, once the submit has succeeded. */
  submitted: SubmittedAttempt | null;
  submitError: string | null;
  submit(): void;
  retrySubmit(): void;
}

/** Scores and stores the attempt once; a failed submit stays open to a retry, a lost session ends the attempt. */
export function useExamSubmit(
  candidate: CandidateExamRow,
  live: RefObject<LiveAttempt>,
  onLost: () => void,
): ExamSubmit {
  const [submitted, set_submitted] = useState<SubmittedAttempt | null>(null);
  const submit_action = useScreenAction();
  const { run: run_action, setError: set_submit_error } = submit_action;

  const submit = useCallback(() => {
    const attempt = live.current;
    const session = attempt.session;
    if (attempt.submitting || session === null) return;
    attempt.submitting = true;
    attempt.submitRunning = run_action(
      "submit",
      async () => {
        const text = attempt.typedText;
        const left = attempt.remainingSeconds;
        const result = compute_typing_result(attempt.paper, text, attempt.totalSeconds - left);
        try {
          // Inside the guard's reach: a failed read here must leave the submit open to a retry.
          const evaluation = await evaluate_submission(candidate, attempt.paper, text, attempt.totalSeconds, left);
          await submit_exam_result(session, candidate.exam_id, left, text, result, evaluation);
        } catch (failure) {
          console.error("Failed to complete exam:", failure);
          if (failure instanceof ExamSessionLostError) {
            onLost();
            return;
          }
          attempt.submitting = false;
          throw failure;
        }
        set_submitted({ sessionId: session.id, typedText: text });
      },
      // The error stays until "Retry saving" clears it, also while the countdown keeps retrying.
      { failureLead: "Could not save the result: ", keepMessages: true },
    );
  }, [candidate, live, onLost, run_action]);

  const retrySubmit = useCallback(() => {
    set_submit_error(null);
    submit();
  }, [set_submit_error, submit]);

  return { finishing: submit_action.busy, submitted, submitError: submit_action.error, submit, retrySubmit };
}
