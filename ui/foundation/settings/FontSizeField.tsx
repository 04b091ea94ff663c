import { useId, type ReactNode } from "react";
import { Label } from "@/kit/Label";

export interface FontSizeFieldProps {
  label: string;
  /** Size in px. */
  value: number;
  min: number;
  max: number;
  onChange: (value: number) => void;
  /** What to draw at that size; it inherits the size and brings its own font. */
  preview: ReactNode;
}

/** A size slider with the value in px and a one-line preview drawn at that size. */
export function FontSizeField({ label, value, min, max, onChange, preview }: FontSizeFieldProps) {
  const id = useId();
  return (
    <div className="grid gap-2">
      <div className="flex items-center justify-between gap-2">
        <Label htmlFor={id}>{label}</Label>
        <span className="text-sm tabular-nums text-muted-foreground">{value}px</span>
      </div>
      <input
        id={id}
        type="range"
        min={min}
        max={max}
        step={1}
        value={value}
        onChange={(event) => onChange(Number(event.target.value))}
        className="w-full accent-primary"
      />
      <div
        className="overflow-hidden rounded-md border bg-muted/40 px-3 py-2 leading-normal whitespace-nowrap"
        style={{ fontSize: `${value}px` }}
      >
        {preview}
      </div>
    </div>
  );
}
