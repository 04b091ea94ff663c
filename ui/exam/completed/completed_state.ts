import type { CandidateExamRow } from "@/foundation/candidate_exam_row";

/** The navigation state the exam screen hands to "/completed" after a submit. */
export interface CompletedPageState {
  candidate: CandidateExamRow;
  sessionId: number;
  /** The typed text at the submit. */
  typedText: string;
}

/** What the history entry holds of that state; any part may be missing when the screen is reached without it. */
export function read_completed_state(state: unknown): Partial<CompletedPageState> {
  if (typeof state !== "object" || state === null) return {};
  const { candidate, sessionId, typedText } = state as Record<string, unknown>;
  const read: Partial<CompletedPageState> = {};
  if (typeof candidate === "object" && candidate !== null) read.candidate = candidate as CandidateExamRow;
  if (typeof sessionId === "number") read.sessionId = sessionId;
  if (typeof typedText === "string") read.typedText = typedText;
  return read;
}
