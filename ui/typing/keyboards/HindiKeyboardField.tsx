import { SelectField } from "@/kit/SelectField";
import { HINDI_KEYBOARD_LABELS, HINDI_KEYBOARDS, is_hindi_keyboard, type HindiKeyboard } from "./hindi_keyboards";

const CHOICES = HINDI_KEYBOARDS.map((value) => ({ value, label: HINDI_KEYBOARD_LABELS[value] }));

/** The choice of keyboard a Hindi passage is typed with. */
export function HindiKeyboardField({
  value,
  onChange,
  className,
}: {
  value: HindiKeyboard;
  onChange(keyboard: HindiKeyboard): void;
  className?: string;
}) {
  return (
    <SelectField
      label="Hindi keyboard"
      className={className}
      value={value}
      onValueChange={(chosen) => {
        if (is_hindi_keyboard(chosen)) onChange(chosen);
      }}
      choices={CHOICES}
    />
  );
}
