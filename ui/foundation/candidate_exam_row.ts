/**
 * One candidate joined with one test assignment, its test and its batch: what a candidate's session
 * holds and the exam receives. It never carries the password hash.
 */
export interface CandidateExamRow {
  /** The candidate's id. */
  id: number;
  roll_number: string;
  name_english: string;
  name_hindi: string;
  place_name: string;
  mobile_number: string;
  language: string;
  remark: string | null;
  /** The `candidate_exam` row's id. */
  exam_id: number;
  status: string | null;
  test_id: number;
  batch_id: number;
  /** Null when the test or batch row no longer exists. */
  test_name: string | null;
  batch_name: string | null;
  batch_start_time: string | null;
  batch_end_time: string | null;
}
