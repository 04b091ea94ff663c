import { useEffect, useRef, type ComponentProps } from "react";
import { Input } from "./Input";
import { shape_segmented_text } from "./segmented_text";

export interface SegmentedFieldProps extends Omit<ComponentProps<typeof Input>, "type" | "value" | "onChange"> {
  value: string;
  onValueChange: (text: string) => void;
}

interface SegmentedFieldSetup {
  sizes: readonly number[];
  separator: string;
  is_complete: (text: string) => boolean;
  /** The web view's prompt for text that is not a whole, real value. */
  invalid_message: string;
}

/**
 * A typed field of digit groups. Text that is not a whole, real value marks the field invalid, so the form's
 * own validation stops the submit on it, as it does for an empty required field.
 */
export function SegmentedField({
  value,
  onValueChange,
  sizes,
  separator,
  is_complete,
  invalid_message,
  ...input
}: SegmentedFieldProps & SegmentedFieldSetup) {
  const field = useRef<HTMLInputElement>(null);
  const invalid = value !== "" && !is_complete(value);
  useEffect(() => {
    field.current?.setCustomValidity(invalid ? invalid_message : "");
  }, [invalid, invalid_message]);
  return (
    <Input
      ref={field}
      type="text"
      inputMode="numeric"
      autoComplete="off"
      spellCheck={false}
      maxLength={sizes.reduce((sum, size) => sum + size + separator.length, -separator.length)}
      aria-invalid={invalid || undefined}
      value={value}
      onChange={(event) => onValueChange(shape_segmented_text(event.target.value, sizes, separator))}
      {...input}
    />
  );
}
