import type { ComponentProps } from "react";
import { Input } from "@/kit/Input";
import { digits_only_roll, normalize_roll_number, ROLL_NUMBER_DIGITS } from "./roll_numbers";

export interface RollNumberInputProps extends Omit<ComponentProps<typeof Input>, "value" | "onChange" | "onBlur"> {
  value: string;
  onValueChange: (value: string) => void;
}

/** A roll field: only digits get in, at most three, and leaving it fills it to three ("7" becomes "007"). */
export function RollNumberInput({ value, onValueChange, ...props }: RollNumberInputProps) {
  return (
    <Input
      type="text"
      inputMode="numeric"
      maxLength={ROLL_NUMBER_DIGITS}
      placeholder="e.g. 001"
      autoComplete="off"
      {...props}
      value={value}
      onChange={(event) => onValueChange(digits_only_roll(event.target.value))}
      onBlur={() => {
        if (value !== "") onValueChange(normalize_roll_number(value));
      }}
    />
  );
}
