import { useId } from "react";
import { ChoiceSelect } from "@/kit/ChoiceSelect";
import { Label } from "@/kit/Label";
import {
  HINDI_KEYBOARD_LABELS,
  HINDI_KEYBOARDS,
  is_hindi_keyboard,
  type HindiKeyboard,
} from "@/typing/keyboards/hindi_keyboards";

const CHOICES = HINDI_KEYBOARDS.map((value) => ({ value, label: HINDI_KEYBOARD_LABELS[value] }));

/** The keyboard a Hindi passage is practised with. */
export function PracticeKeyboardField({
  value,
  onChange,
}: {
  value: HindiKeyboard;
  onChange(keyboard: HindiKeyboard): void;
}) {
  const id = useId();
  return (
    <div className="grid gap-2">
      <Label htmlFor={id}>Hindi keyboard</Label>
      <ChoiceSelect
        id={id}
        className="w-full"
        value={value}
        onValueChange={(chosen) => {
          if (is_hindi_keyboard(chosen)) onChange(chosen);
        }}
        choices={CHOICES}
      />
    </div>
  );
}
