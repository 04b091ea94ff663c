import { CheckboxField } from "@/kit/CheckboxField";
import type { TypingConduct } from "@/typing/conduct/typing_conduct";
import { HindiKeyboardField } from "@/typing/keyboards/HindiKeyboardField";

export interface HindiKeyboardFieldsProps {
  conduct: TypingConduct;
  onChange(conduct: TypingConduct): void;
}

/** How the test's Hindi candidates type: the legacy font's keys or one of the built-in Unicode keyboards. */
export function HindiKeyboardFields({ conduct, onChange }: HindiKeyboardFieldsProps) {
  return (
    <fieldset className="grid gap-4 rounded-lg border p-4" data-testid="test-hindi-keyboard">
      <legend className="px-1 text-sm font-medium">Hindi keyboard</legend>
      <HindiKeyboardField
        className="sm:max-w-sm"
        value={conduct.hindi_keyboard}
        onChange={(hindi_keyboard) => onChange({ ...conduct, hindi_keyboard })}
      />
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
