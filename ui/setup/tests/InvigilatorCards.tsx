import { useId } from "react";
import { Input } from "@/kit/Input";
import { Label } from "@/kit/Label";
import type { TestInvigilatorEntry } from "./test_records";

export interface InvigilatorCardsProps {
  invigilators: readonly TestInvigilatorEntry[];
  onChange: (index: number, change: Partial<TestInvigilatorEntry>) => void;
}

/** One small card per invigilator with a name and a designation. */
export function InvigilatorCards({ invigilators, onChange }: InvigilatorCardsProps) {
  const id = useId();
  if (invigilators.length === 0) return null;
  return (
    <div className="grid gap-3 md:grid-cols-2 xl:grid-cols-3">
      {invigilators.map((invigilator, index) => (
        <div key={index} data-testid="invigilator-card" className="grid gap-3 rounded-lg border bg-card p-3 shadow-xs">
          <p className="text-sm font-semibold">Invigilator {index + 1}</p>
          <div className="grid gap-1.5">
            <Label htmlFor={`${id}-name-${index}`} className="text-xs">
              Name
            </Label>
            <Input
              id={`${id}-name-${index}`}
              required
              placeholder="Invigilator Name"
              value={invigilator.invigilator_name}
              onChange={(event) => onChange(index, { invigilator_name: event.target.value })}
            />
          </div>
          <div className="grid gap-1.5">
            <Label htmlFor={`${id}-post-${index}`} className="text-xs">
              Designation
            </Label>
            <Input
              id={`${id}-post-${index}`}
              required
              placeholder="e.g. Senior Invigilator"
              value={invigilator.post_name}
              onChange={(event) => onChange(index, { post_name: event.target.value })}
            />
          </div>
        </div>
      ))}
    </div>
  );
}
