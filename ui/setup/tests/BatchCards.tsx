import { useId } from "react";
import { Label } from "@/kit/Label";
import { TimeField } from "@/kit/TimeField";
import type { TestBatchEntry } from "./test_records";

export interface BatchCardsProps {
  batches: readonly TestBatchEntry[];
  onChange: (index: number, change: Partial<TestBatchEntry>) => void;
}

/** One small card per batch, headed by its positional name, with its start and end time. */
export function BatchCards({ batches, onChange }: BatchCardsProps) {
  const id = useId();
  if (batches.length === 0) return null;
  return (
    <div className="grid gap-3 sm:grid-cols-2 lg:grid-cols-3 xl:grid-cols-4">
      {batches.map((batch, index) => (
        <div key={index} data-testid="batch-card" className="grid gap-3 rounded-lg border bg-card p-3 shadow-xs">
          <p className="text-sm font-semibold">{batch.batch_name}</p>
          <div className="grid grid-cols-2 gap-2">
            <div className="grid gap-1.5">
              <Label htmlFor={`${id}-start-${index}`} className="text-xs">
                Start Time
              </Label>
              <TimeField
                id={`${id}-start-${index}`}
                required
                value={batch.batch_start_time}
                onValueChange={(batch_start_time) => onChange(index, { batch_start_time })}
              />
            </div>
            <div className="grid gap-1.5">
              <Label htmlFor={`${id}-end-${index}`} className="text-xs">
                End Time
              </Label>
              <TimeField
                id={`${id}-end-${index}`}
                required
                value={batch.batch_end_time}
                onValueChange={(batch_end_time) => onChange(index, { batch_end_time })}
              />
            </div>
          </div>
        </div>
      ))}
    </div>
  );
}
