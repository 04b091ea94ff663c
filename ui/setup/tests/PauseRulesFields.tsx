import { useId } from "react";
import { CheckboxField } from "@/kit/CheckboxField";
import { Input } from "@/kit/Input";
import { Label } from "@/kit/Label";
import { MAX_PAUSE_COUNT, MAX_PAUSE_MINUTES, type PauseRulesForm } from "./pause_rules";

export interface PauseRulesFieldsProps {
  value: PauseRulesForm;
  onChange(value: PauseRulesForm): void;
}

/** Whether candidates may pause the test, and its limits; the limits show only while pausing is allowed. */
export function PauseRulesFields({ value, onChange }: PauseRulesFieldsProps) {
  const id = useId();
  const set = (change: Partial<PauseRulesForm>) => onChange({ ...value, ...change });
  return (
    <fieldset className="grid gap-4 rounded-lg border p-4" data-testid="pause-rules">
      <legend className="px-1 text-sm font-medium">Pausing</legend>
      <CheckboxField
        label="Candidates may pause"
        checked={value.allowed}
        onCheckedChange={(allowed) => set({ allowed })}
      />
      {value.allowed && (
        <div className="grid gap-4 sm:grid-cols-2 md:max-w-xl">
          <div className="grid gap-2">
            <Label htmlFor={`${id}-count`}>Maximum pauses</Label>
            <Input
              id={`${id}-count`}
              type="number"
              min={1}
              max={MAX_PAUSE_COUNT}
              step={1}
              placeholder="No limit"
              value={value.maxCount}
              onChange={(event) => set({ maxCount: event.target.value })}
            />
          </div>
          <div className="grid gap-2">
            <Label htmlFor={`${id}-minutes`}>Total paused minutes</Label>
            <Input
              id={`${id}-minutes`}
              type="number"
              min={1}
              max={MAX_PAUSE_MINUTES}
              step={1}
              placeholder="No limit"
              value={value.maxMinutes}
              onChange={(event) => set({ maxMinutes: event.target.value })}
            />
          </div>
        </div>
      )}
    </fieldset>
  );
}
