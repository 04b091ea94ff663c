import type { ComponentProps } from "react";
import { Input } from "./Input";
import { Label } from "./Label";

export interface FormFieldProps extends ComponentProps<typeof Input> {
  id: string;
  label: string;
}

/** A labelled one-line field, the label bound to the input by its id. */
export function FormField({ id, label, ...input }: FormFieldProps) {
  return (
    <div className="grid gap-2">
      <Label htmlFor={id}>{label}</Label>
      <Input id={id} {...input} />
    </div>
  );
}
