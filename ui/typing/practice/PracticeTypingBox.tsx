import { useCallback, type ChangeEvent, type CSSProperties, type Ref } from "react";
import { Textarea } from "@/kit/Textarea";

export interface PracticeTypingBoxProps {
  ref: Ref<HTMLTextAreaElement>;
  hindi: boolean;
  fontStyle: CSSProperties;
  disabled: boolean;
  /** The box's own edit; the box holds its text, and the caller writes it only with a text from elsewhere. */
  onChange(event: ChangeEvent<HTMLTextAreaElement>): void;
}

const PASTE_INPUT_TYPES = new Set(["insertFromPaste", "insertFromPasteAsQuotation"]);

function set_ref(ref: Ref<HTMLTextAreaElement>, element: HTMLTextAreaElement | null) {
  if (typeof ref === "function") ref(element);
  else if (ref) ref.current = element;
}

function refuse_paste(event: Event) {
  event.preventDefault();
}

function refuse_paste_input(event: InputEvent) {
  if (PASTE_INPUT_TYPES.has(event.inputType)) event.preventDefault();
}

/**
 * The box the passage is typed into. Pasting does nothing, by keyboard, menu or middle click;
 * copying, cutting and dropping are left alone. React leaves the box's value alone: a controlled box has every
 * key rewrite its default text, a fresh copy of the whole answer.
 */
export function PracticeTypingBox({ ref, hindi, fontStyle, disabled, onChange }: PracticeTypingBoxProps) {
  // Native listeners: React's paste event misses a paste that arrives only as an input event.
  const attach = useCallback(
    (element: HTMLTextAreaElement | null) => {
      set_ref(ref, element);
      if (!element) return;
      element.addEventListener("paste", refuse_paste);
      element.addEventListener("beforeinput", refuse_paste_input);
      return () => {
        element.removeEventListener("paste", refuse_paste);
        element.removeEventListener("beforeinput", refuse_paste_input);
        set_ref(ref, null);
      };
    },
    [ref],
  );

  return (
    <Textarea
      ref={attach}
      data-slot="practice-typing-box"
      disabled={disabled}
      autoFocus
      spellCheck={false}
      autoCorrect="off"
      autoCapitalize="off"
      autoComplete="off"
      placeholder={hindi ? "Vkbi djsa ---" : "Start typing here..."}
      aria-label="Typing box"
      onChange={onChange}
      style={fontStyle}
      className="steady-scrollbar absolute inset-0 h-full min-h-0 resize-none border-0 bg-transparent p-0 leading-relaxed shadow-none field-sizing-fixed focus-visible:ring-0 disabled:cursor-default"
    />
  );
}
