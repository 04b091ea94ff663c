import { ChoiceSelect } from "@/kit/ChoiceSelect";
import { class_names } from "@/kit/class_names";
import { EXAM_STATUSES } from "./candidate_records";
import { EXAM_STATUS_BADGE_CLASSES, shown_exam_status } from "./exam_status_badges";

export interface ExamStatusSelectProps {
  status: string | null;
  onChange: (status: string) => void;
  "aria-label"?: string;
}

/** A row's status choice, coloured by the status it shows. */
export function ExamStatusSelect({ status, onChange, "aria-label": label }: ExamStatusSelectProps) {
  const shown = shown_exam_status(status);
  return (
    <ChoiceSelect
      size="sm"
      aria-label={label}
      className={class_names("w-32 font-medium", EXAM_STATUS_BADGE_CLASSES[shown])}
      value={shown}
      onValueChange={onChange}
      choices={EXAM_STATUSES}
    />
  );
}
