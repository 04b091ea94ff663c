import { useId } from "react";
import { CheckboxField } from "@/kit/CheckboxField";
import { ChoiceSelect } from "@/kit/ChoiceSelect";
import { Label } from "@/kit/Label";
import type { TypingConduct } from "@/typing/conduct/typing_conduct";
import { HINDI_KEYBOARD_LABELS, HINDI_KEYBOARDS, is_hindi_keyboard } from "@/typing/keyboards/hindi_keyboards";

export interface HindiKeyboardFieldsProps {
  conduct: TypingConduct;
  onChange(conduct: TypingConduct): void;
}

const KEYBOARD_CHOICES = HINDI_KEYBOARDS.map((value) => ({ value, label: HINDI_KEYBOARD_LABELS[value] }));

/** How the test's Hindi candidates type: the legacy font's keys or one of the built-in Unicode keyboards. */
export function HindiKeyboardFields({ conduct, onChange }: HindiKeyboardFieldsProps) {
  const id = useId();
  return (
    <fieldset className="grid gap-4 rounded-lg border p-4" data-testid="test-hindi-keyboard">
      <legend className="px-1 text-sm font-medium">Hindi keyboard</legend>
      <div className="grid gap-2 sm:max-w-sm">
        <Label htmlFor={`${id}-keyboard`}>Hindi keyboard</Label>
        <ChoiceSelect
          id={`${id}-keyboard`}
          className="w-full"
          value={conduct.hindi_keyboard}
          onValueChange={(value) => {
            if (is_hindi_keyboard(value)) onChange({ ...conduct, hindi_keyboard: value });
          }}
          choices={KEYBOARD_CHOICES}
        />
      </div>
      {conduct.hindi_keyboard !== "legacy" && (
        <CheckboxField
          label="Show the keyboard chart before the exam starts"
          checked={conduct.keyboard_chart_before_exam}
          onCheckedChange={(keyboard_chart_before_exam) => onChange({ ...conduct, keyboard_chart_before_exam })}
        />
      )}
    </fieldset>
  );
}
