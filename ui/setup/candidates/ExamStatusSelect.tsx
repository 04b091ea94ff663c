import { useState, type KeyboardEvent } from "react";
import { ChevronDownIcon } from "lucide-react";
import { SELECT_TRIGGER_CLASSES } from "@/kit/Select";
import { ChoiceSelect } from "@/kit/ChoiceSelect";
import { class_names } from "@/kit/class_names";
import { EXAM_STATUSES } from "./candidate_records";
import { EXAM_STATUS_BADGE_CLASSES, shown_exam_status } from "./exam_status_badges";

export interface ExamStatusSelectProps {
  status: string | null;
  onChange: (status: string) => void;
  "aria-label"?: string;
}

const OPEN_KEYS = [" ", "Enter", "ArrowDown", "ArrowUp"];

/**
 * A row's status choice, coloured by the status it shows. Until it is first used it is a plain button that looks the
 * same: a full select in every drawn row made the list noticeably slower to draw in this web view.
 */
export function ExamStatusSelect({ status, onChange, "aria-label": label }: ExamStatusSelectProps) {
  const [used, setUsed] = useState(false);
  const shown = shown_exam_status(status);
  const look = class_names("w-32 font-medium", EXAM_STATUS_BADGE_CLASSES[shown]);

  if (!used) {
    const open = (event: KeyboardEvent) => {
      if (!OPEN_KEYS.includes(event.key)) return;
      event.preventDefault();
      setUsed(true);
    };
    return (
      <button
        type="button"
        role="combobox"
        aria-expanded={false}
        aria-label={label}
        data-slot="select-trigger"
        data-size="sm"
        className={class_names(SELECT_TRIGGER_CLASSES, look)}
        onClick={() => setUsed(true)}
        onKeyDown={open}
      >
        <span data-slot="select-value">{shown}</span>
        <ChevronDownIcon className="size-4 opacity-50" aria-hidden />
      </button>
    );
  }
  return (
    <ChoiceSelect
      defaultOpen
      size="sm"
      aria-label={label}
      className={look}
      value={shown}
      onValueChange={onChange}
      choices={EXAM_STATUSES}
    />
  );
}
