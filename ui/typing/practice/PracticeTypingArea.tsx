import { memo, useCallback, type CSSProperties, type RefObject } from "react";
import type { TypingConduct } from "@/typing/conduct/typing_conduct";
import { useTypingGuard } from "@/typing/conduct/use_typing_guard";
import type { HindiKeyboard } from "@/typing/keyboards/hindi_keyboards";
import { useHindiKeyboard } from "@/typing/keyboards/use_hindi_keyboard";
import { useStoreValue, type ValueStore } from "@/typing/value_store";
import { PracticeTypingBox } from "./PracticeTypingBox";

export interface PracticeTypingAreaProps {
  boxRef: RefObject<HTMLTextAreaElement | null>;
  typed: ValueStore<string>;
  /** Takes a new text the conduct admits. */
  onText(text: string): void;
  conduct: TypingConduct;
  /** Words in the passage, for the lock after its last word. */
  passageWords: number;
  /** The legacy font's box, typed through the system's keyboard layout. */
  legacyHindi: boolean;
  /** A built-in Unicode keyboard, or "legacy" when the system's layout types. */
  keyboard: HindiKeyboard;
  fontStyle: CSSProperties;
  disabled: boolean;
}

/** The practice typing box with the test's conduct and the Unicode keyboards; a key re-renders this part alone. */
export const PracticeTypingArea = memo(function PracticeTypingArea({
  boxRef,
  typed,
  onText,
  conduct,
  passageWords,
  legacyHindi,
  keyboard,
  fontStyle,
  disabled,
}: PracticeTypingAreaProps) {
  const text = useStoreValue(typed);
  const { attach, admit } = useTypingGuard(conduct, passageWords);
  const unicode = keyboard !== "legacy";
  const attach_keyboard = useHindiKeyboard({ keyboard, text, admit, onText });
  const set_box = useCallback(
    (element: HTMLTextAreaElement | null) => {
      boxRef.current = element;
      attach(element);
      attach_keyboard(element);
    },
    [boxRef, attach, attach_keyboard],
  );
  // With a Unicode keyboard the text comes from the keys; the box's own changes are not taken. Otherwise a refused
  // edit is not taken, and the box goes back to the text it had.
  const change = useCallback(
    (next: string) => {
      if (unicode || !admit(typed.get(), next)) return false;
      onText(next);
      return true;
    },
    [unicode, admit, typed, onText],
  );

  return (
    <PracticeTypingBox
      ref={set_box}
      value={text}
      hindi={legacyHindi}
      fontStyle={fontStyle}
      disabled={disabled}
      onChange={change}
    />
  );
});
