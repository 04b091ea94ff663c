import { useId, type ReactNode } from "react";
import { PlayIcon } from "lucide-react";
import { Button } from "@/kit/Button";
import { Card, CardContent, CardHeader, CardTitle } from "@/kit/Card";
import { Label } from "@/kit/Label";
import { ChoiceSelect } from "@/kit/ChoiceSelect";
import type { PracticePassage } from "@/content/practice_passage";
import { PRACTICE_TIME_SELECT_CHOICES } from "@/content/practice_time_choices";

export interface SessionCardProps {
  /** Minutes; 0 is no limit. */
  timeLimit: number;
  onTimeLimit(minutes: number): void;
  selected: PracticePassage | undefined;
  onStart(): void;
  /** More choices for the attempt, after the time limit. */
  extraFields?: ReactNode;
}

export function SessionCard({ timeLimit, onTimeLimit, selected, onStart, extraFields }: SessionCardProps) {
  const time_id = useId();
  return (
    <Card className="self-start">
      <CardHeader>
        <CardTitle>Session</CardTitle>
      </CardHeader>
      <CardContent className="flex flex-col gap-4">
        <div className="grid gap-2">
          <Label htmlFor={time_id}>Time limit</Label>
          <ChoiceSelect
            id={time_id}
            className="w-full"
            value={String(timeLimit)}
            onValueChange={(value) => onTimeLimit(Number(value))}
            choices={PRACTICE_TIME_SELECT_CHOICES}
          />
        </div>
        {extraFields}
        <p className="text-sm break-words text-muted-foreground">
          {selected
            ? `Selected: ${selected.title} (${selected.content.length} characters)`
            : "Select a passage to begin."}
        </p>
        <Button type="button" disabled={!selected} onClick={onStart}>
          <PlayIcon />
          Start practice
        </Button>
      </CardContent>
    </Card>
  );
}
