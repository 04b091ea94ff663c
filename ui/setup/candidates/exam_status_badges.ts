import type { ExamStatus } from "./candidate_records";

/** The colours of a status wherever it is shown as a badge or a closed status choice. */
export const EXAM_STATUS_BADGE_CLASSES: Readonly<Record<ExamStatus, string>> = {
  "Not Started": "border-slate-200 bg-slate-100 text-slate-700",
  "In Progress": "border-amber-200 bg-amber-100 text-amber-800",
  Completed: "border-green-200 bg-green-100 text-green-800",
};

/** A stored status as the admin's list shows it: a missing or unknown one as "Not Started". */
export function shown_exam_status(status: string | null | undefined): ExamStatus {
  return status !== null && status !== undefined && Object.hasOwn(EXAM_STATUS_BADGE_CLASSES, status)
    ? (status as ExamStatus)
    : "Not Started";
}
