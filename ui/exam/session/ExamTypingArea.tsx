import { memo, useCallback, useLayoutEffect, useMemo, type ChangeEvent, type DragEvent, type RefObject } from "react";
import { Textarea } from "@/kit/Textarea";
import { LEGACY_HINDI_FONT_STACK, MONOSPACE_FONT_STACK } from "@/content/languages";
import type { TypingConduct } from "@/typing/conduct/typing_conduct";
import { useTypingGuard } from "@/typing/conduct/use_typing_guard";
import { useHindiKeyboard } from "@/typing/keyboards/use_hindi_keyboard";
import { UNICODE_HINDI_FONT_STACK } from "@/typing/unicode_hindi";
import { useBoxText } from "@/typing/use_box_text";
import { useStoreValue, type ValueStore } from "@/typing/value_store";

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

/** The candidate's typing box; a resumed text opens with the caret at its end. */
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
  const value = useStoreValue(typed);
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

  useBoxText(areaRef, value);
  const { admit } = guard;
  const on_change = useCallback(
    (event: ChangeEvent<HTMLTextAreaElement>) => {
      if (unicode) return;
      const box = event.target;
      // A refused edit is not taken, and the box goes back to the text it had.
      if (!admit(typed.get(), box.value)) {
        box.value = typed.get();
        return;
      }
      onEdit(box.value, box.selectionStart ?? box.value.length);
    },
    [unicode, admit, onEdit, typed],
  );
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

  // The box's element is kept across keystrokes, so React never re-renders it for a new text.
  return useMemo(
    () => (
      <Textarea
        ref={set_area}
        aria-label="Typing area"
        disabled={disabled}
        placeholder={hindi && !unicode ? "Vkbi djsa ---" : "Start typing here..."}
        spellCheck={false}
        autoCorrect="off"
        autoCapitalize="off"
        autoComplete="off"
        className="steady-scrollbar absolute inset-0 h-full min-h-0 resize-none leading-relaxed field-sizing-fixed"
        style={font}
        onChange={on_change}
        onDrop={refuse_drop}
      />
    ),
    [set_area, disabled, hindi, unicode, font, on_change],
  );
});
