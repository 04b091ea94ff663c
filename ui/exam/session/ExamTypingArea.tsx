import { memo, useLayoutEffect, type DragEvent, type RefObject } from "react";
import { Textarea } from "@/kit/Textarea";
import { LEGACY_HINDI_FONT_STACK, MONOSPACE_FONT_STACK } from "@/typing/languages";

export interface ExamTypingAreaProps {
  value: string;
  hindi: boolean;
  fontSize: number;
  disabled: boolean;
  onEdit(text: string, caret: number): void;
  areaRef: RefObject<HTMLTextAreaElement | null>;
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
}: ExamTypingAreaProps) {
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
      ref={areaRef}
      aria-label="Typing area"
      value={value}
      disabled={disabled}
      placeholder={hindi ? "Vkbi djsa ---" : "Start typing here..."}
      spellCheck={false}
      autoCorrect="off"
      autoCapitalize="off"
      autoComplete="off"
      className="absolute inset-0 h-full min-h-0 resize-none leading-relaxed field-sizing-fixed"
      style={{ fontFamily: hindi ? LEGACY_HINDI_FONT_STACK : MONOSPACE_FONT_STACK, fontSize }}
      onChange={(event) => onEdit(event.target.value, event.target.selectionStart ?? event.target.value.length)}
      onDrop={refuse_drop}
    />
  );
});
