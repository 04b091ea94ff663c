import { useId, useState } from "react";
import { Input } from "@/kit/Input";
import { Label } from "@/kit/Label";
import { MAX_ENTRY_COUNT, read_count } from "./test_form";

export interface CountFieldProps {
  label: string;
  placeholder: string;
  /** Plural noun for the hint, such as "batches". */
  noun: string;
  count: number;
  onCount: (count: number) => void;
}

/** A number of entries to ask for; it shows nothing at 0 and stops at the cap with a hint saying so. */
export function CountField({ label, placeholder, noun, count, onCount }: CountFieldProps) {
  const id = useId();
  const hint_id = useId();
  const [over, setOver] = useState(false);
  return (
    <div className="grid max-w-xs gap-2">
      <Label htmlFor={id}>{label}</Label>
      <Input
        id={id}
        type="number"
        min={0}
        max={MAX_ENTRY_COUNT}
        step={1}
        placeholder={placeholder}
        aria-describedby={hint_id}
        value={count === 0 ? "" : String(count)}
        onChange={(event) => {
          const reading = read_count(event.target.value);
          setOver(reading.over);
          onCount(reading.count);
        }}
      />
      <p id={hint_id} className={over ? "text-xs font-medium text-amber-700" : "text-xs text-muted-foreground"}>
        {over ? `A test can have at most ${MAX_ENTRY_COUNT} ${noun}.` : `Up to ${MAX_ENTRY_COUNT}.`}
      </p>
    </div>
  );
}
