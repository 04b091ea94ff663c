import type { CandidateExamRow } from "@/foundation/candidate_exam_row";
import { Button } from "@/kit/Button";

export interface TestChoiceListProps {
  rows: readonly CandidateExamRow[];
  disabled?: boolean;
  onChoose: (row: CandidateExamRow) => void;
}

/** One button per test that the roll number and password belong to, newest test first. */
export function TestChoiceList({ rows, disabled = false, onChoose }: TestChoiceListProps) {
  return (
    <div className="grid gap-2">
      <p className="text-sm font-medium">This roll number is in more than one test. Choose yours:</p>
      {rows.map((row) => (
        <Button
          key={row.exam_id}
          type="button"
          variant="outline"
          disabled={disabled}
          className="h-auto flex-col items-start gap-0.5 py-2 text-left whitespace-normal"
          onClick={() => onChoose(row)}
        >
          <span className="font-semibold">{row.test_name ?? "Test"}</span>
          <span className="text-xs font-normal text-muted-foreground">
            {row.name_english} · {row.batch_name ?? "—"} · {row.status ?? "Not Started"}
          </span>
        </Button>
      ))}
    </div>
  );
}
