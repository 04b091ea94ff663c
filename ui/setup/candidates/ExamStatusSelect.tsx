import { Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from "@/kit/Select";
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
    <Select value={shown} onValueChange={onChange}>
      <SelectTrigger
        size="sm"
        aria-label={label}
        className={class_names("w-32 font-medium", EXAM_STATUS_BADGE_CLASSES[shown])}
      >
        <SelectValue />
      </SelectTrigger>
      <SelectContent>
        {EXAM_STATUSES.map((choice) => (
          <SelectItem key={choice} value={choice}>
            {choice}
          </SelectItem>
        ))}
      </SelectContent>
    </Select>
  );
}
