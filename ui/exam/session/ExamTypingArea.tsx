import { memo, useCallback, useLayoutEffect, type DragEvent, type RefObject } from "react";
import { Textarea } from "@/kit/Textarea";
import { LEGACY_HINDI_FONT_STACK, MONOSPACE_FONT_STACK } from "@/content/languages";
import type { TypingConduct } from "@/typing/conduct/typing_conduct";
import { useTypingGuard } from "@/typing/conduct/use_typing_guard";
import { useHindiKeyboard } from "@/typing/keyboards/use_hindi_keyboard";
import { UNICODE_HINDI_FONT_STACK } from "@/typing/unicode_hindi";

export interface ExamTypingAreaProps {
  value: string;
  hindi: boolean;
  fontSize: number;
  disabled: boolean;
  onEdit(text: string, caret: number): void;
  areaRef: RefObject<HTMLTextAreaElement | null>;
  conduct: TypingConduct;
  /** Words in the question paper, for the lock after its last word. */
  passageWords: number;
}

// Dropping dragged text (a selection of the passage, say) would paste it.
function refuse_drop(event: DragEvent) {
  event.preventDefault();
}

/** The candidate's typing box; a resumed text opens with the caret at its end. */
export const ExamTypingArea = memo(function ExamTypingArea({
  value,
  hindi,
  fontSize,
  disabled,
  onEdit,
  areaRef,
  conduct,
  passageWords,
}: ExamTypingAreaProps) {
  const guard = useTypingGuard(conduct, passageWords);
  const { attach } = guard;
  // A Unicode Hindi keyboard types from key events; the box's own input is then refused.
  const keyboard = hindi ? conduct.hindi_keyboard : "legacy";
  const unicode = keyboard !== "legacy";
  const attach_keyboard = useHindiKeyboard({
    keyboard,
    text: value,
    admit: guard.admit,
    onText: (text) => onEdit(text, text.length),
  });
  const set_area = useCallback(
    (area: HTMLTextAreaElement | null) => {
      areaRef.current = area;
      attach(area);
      attach_keyboard(area);
    },
    [areaRef, attach, attach_keyboard],
  );

  useLayoutEffect(() => {
    const area = areaRef.current;
    if (!area) return;
    area.focus();
    area.setSelectionRange(area.value.length, area.value.length);
    area.scrollTop = area.scrollHeight;
    // Only when first shown; later the caret is the candidate's.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  return (
    <Textarea
      ref={set_area}
      aria-label="Typing area"
      value={value}
      disabled={disabled}
      placeholder={hindi && !unicode ? "Vkbi djsa ---" : "Start typing here..."}
      spellCheck={false}
      autoCorrect="off"
      autoCapitalize="off"
      autoComplete="off"
      className="absolute inset-0 h-full min-h-0 resize-none leading-relaxed field-sizing-fixed"
      style={
        hindi
          ? { fontFamily: unicode ? UNICODE_HINDI_FONT_STACK : LEGACY_HINDI_FONT_STACK, fontSize }
          : { fontFamily: MONOSPACE_FONT_STACK, fontSize, fontVariantLigatures: "none" }
      }
      onChange={(event) => {
        if (unicode) return;
        // A refused edit is not taken, and the box goes back to the text it had.
        if (!guard.admit(value, event.target.value)) return;
        onEdit(event.target.value, event.target.selectionStart ?? event.target.value.length);
      }}
      onDrop={refuse_drop}
    />
  );
});
