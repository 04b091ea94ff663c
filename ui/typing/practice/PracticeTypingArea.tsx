import { memo, type CSSProperties, type RefObject } from "react";
import type { TypingConduct } from "@/typing/conduct/typing_conduct";
import type { HindiKeyboard } from "@/typing/keyboards/hindi_keyboards";
import { useGuardedTypingBox } from "@/typing/use_guarded_typing_box";
import type { ValueStore } from "@/typing/value_store";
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

/** The practice typing box with the test's conduct and the Unicode keyboards; a key renders nothing here. */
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
  const { attach, onChange } = useGuardedTypingBox({ typed, conduct, passageWords, keyboard, onText, boxRef });
  return (
    <PracticeTypingBox ref={attach} hindi={legacyHindi} fontStyle={fontStyle} disabled={disabled} onChange={onChange} />
  );
});
