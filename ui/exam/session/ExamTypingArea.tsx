import { memo, useLayoutEffect, useMemo, type DragEvent, type RefObject } from "react";
import { Textarea } from "@/kit/Textarea";
import { LEGACY_HINDI_FONT_STACK, MONOSPACE_FONT_STACK } from "@/content/languages";
import type { TypingConduct } from "@/typing/conduct/typing_conduct";
import { UNICODE_HINDI_FONT_STACK } from "@/typing/unicode_hindi";
import { useGuardedTypingBox } from "@/typing/use_guarded_typing_box";
import type { ValueStore } from "@/typing/value_store";

export interface ExamTypingAreaProps {
  /** The screen's text: the box's own edits, or a text from elsewhere (a resumed answer, a key layout's output). */
  typed: ValueStore<string>;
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

/** The candidate's typing box; a resumed text opens with the caret at its end. A key renders nothing here. */
export const ExamTypingArea = memo(function ExamTypingArea({
  typed,
  hindi,
  fontSize,
  disabled,
  onEdit,
  areaRef,
  conduct,
  passageWords,
}: ExamTypingAreaProps) {
  // A Unicode Hindi keyboard types from key events; the box's own input is then refused.
  const { attach, onChange, unicode } = useGuardedTypingBox({
    typed,
    conduct,
    passageWords,
    keyboard: hindi ? conduct.hindi_keyboard : "legacy",
    onText: onEdit,
    boxRef: areaRef,
  });
  const font = useMemo(
    () =>
      hindi
        ? { fontFamily: unicode ? UNICODE_HINDI_FONT_STACK : LEGACY_HINDI_FONT_STACK, fontSize }
        : { fontFamily: MONOSPACE_FONT_STACK, fontSize, fontVariantLigatures: "none" as const },
    [hindi, unicode, fontSize],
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
      ref={attach}
      aria-label="Typing area"
      disabled={disabled}
      placeholder={hindi && !unicode ? "Vkbi djsa ---" : "Start typing here..."}
      spellCheck={false}
      autoCorrect="off"
      autoCapitalize="off"
      autoComplete="off"
      className="steady-scrollbar absolute inset-0 h-full min-h-0 resize-none leading-relaxed field-sizing-fixed"
      style={font}
      onChange={onChange}
      onDrop={refuse_drop}
    />
  );
});
