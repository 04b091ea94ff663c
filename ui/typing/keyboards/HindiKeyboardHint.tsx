import { HINDI_KEYBOARD_LABELS, type HindiKeyboard } from "./hindi_keyboards";

/** The line above a Unicode Hindi typing box: which keyboard types, and that the system's own layout does not matter. */
export function HindiKeyboardHint({ keyboard }: { keyboard: HindiKeyboard }) {
  return (
    <p className="text-sm text-muted-foreground" data-testid="hindi-keyboard-hint">
      Type with the built-in {HINDI_KEYBOARD_LABELS[keyboard]} keyboard; the computer&apos;s own keyboard layout does
      not matter.
    </p>
  );
}
