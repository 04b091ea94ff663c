/** The report's figures of a result under its test's chosen rule set: the newest such evaluation. */
export interface EvaluationFigures {
  evaluation_id: number;
  rules_id: string;
  final_mistakes: number;
  error_percent: number;
  speed_wpm: number;
  qualified: boolean | null;
  needs_review: boolean;
}

export type QualificationStatus = "Qualified" | "Not qualified" | "Needs review" | "No limits" | "Not evaluated";

/** What the report says of a result: "Not evaluated" when nothing is stored under its test's rule set. */
export function qualification_status(figures: EvaluationFigures | undefined): QualificationStatus {
  if (!figures) return "Not evaluated";
  if (figures.qualified === true) return "Qualified";
  if (figures.qualified === false) return "Not qualified";
  return figures.needs_review ? "Needs review" : "No limits";
}

export const QUALIFICATION_FILTER_ALL = "all";
export const QUALIFICATION_FILTER_CHOICES: readonly { value: string; label: string }[] = [
  { value: QUALIFICATION_FILTER_ALL, label: "All results" },
  { value: "Qualified", label: "Qualified" },
  { value: "Not qualified", label: "Not qualified" },
  { value: "Needs review", label: "Needs review" },
  { value: "Not evaluated", label: "Not evaluated" },
];

/** The workbook's evaluation columns; empty where nothing is stored, numbers as stored. */
export function evaluation_export_fields(figures: EvaluationFigures | undefined): Record<string, string | number> {
  return {
    "Evaluation Rules": figures?.rules_id ?? "",
    Mistakes: figures?.final_mistakes ?? "",
    "Error %": figures?.error_percent ?? "",
    "Speed (rules)": figures?.speed_wpm ?? "",
    Result: figures ? qualification_status(figures) : "",
  };
}
