import { list_candidates } from "@/setup/candidates/candidate_records";
import { list_question_papers } from "@/setup/papers/question_papers";
import { list_tests } from "@/setup/tests/test_records";

/** Which set-up steps have at least one row. */
export interface SetupStatus {
  papers: boolean;
  tests: boolean;
  candidates: boolean;
}

export const NOTHING_SET_UP: SetupStatus = { papers: false, tests: false, candidates: false };

/** Reads the three lists together; any failure fails the whole check. */
export async function check_setup_status(): Promise<SetupStatus> {
  const [papers, tests, candidates] = await Promise.all([list_question_papers(), list_tests(), list_candidates()]);
  return { papers: papers.length > 0, tests: tests.length > 0, candidates: candidates.length > 0 };
}

export function setup_complete(status: SetupStatus): boolean {
  return status.papers && status.tests && status.candidates;
}
