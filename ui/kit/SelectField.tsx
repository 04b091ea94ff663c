import { useId } from "react";
import { ChoiceSelect, type ChoiceSelectProps } from "./ChoiceSelect";
import { class_names } from "./class_names";
import { Label } from "./Label";

export interface SelectFieldProps extends Omit<ChoiceSelectProps, "id" | "className" | "aria-label"> {
  label: string;
  className?: string;
}

/** A labelled select over a fixed list of choices, the label bound to it. */
export function SelectField({ label, className, ...select }: SelectFieldProps) {
  const id = useId();
  return (
    <div data-slot="select-field" className={class_names("grid gap-2", className)}>
      <Label htmlFor={id}>{label}</Label>
      <ChoiceSelect id={id} className="w-full" {...select} />
    </div>
  );
}
