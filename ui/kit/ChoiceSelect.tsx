import type { ComponentProps, ReactNode } from "react";
import { Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from "./Select";

export interface Choice {
  value: string;
  label: ReactNode;
}

export interface ChoiceSelectProps extends Omit<ComponentProps<typeof Select>, "children"> {
  /** A plain string is both the value and the label. */
  choices: readonly (string | Choice)[];
  id?: string;
  placeholder?: string;
  className?: string;
  size?: "default" | "sm";
  "aria-label"?: string;
}

/** A select over a fixed list of choices: the trigger shows the chosen label or the placeholder. */
export function ChoiceSelect({
  choices,
  id,
  placeholder,
  className,
  size,
  "aria-label": ariaLabel,
  ...props
}: ChoiceSelectProps) {
  return (
    <Select {...props}>
      <SelectTrigger id={id} size={size} aria-label={ariaLabel} className={className}>
        <SelectValue placeholder={placeholder} />
      </SelectTrigger>
      <SelectContent>
        {choices.map((choice) => {
          const { value, label } = typeof choice === "string" ? { value: choice, label: choice } : choice;
          return (
            <SelectItem key={value} value={value}>
              {label}
            </SelectItem>
          );
        })}
      </SelectContent>
    </Select>
  );
}
