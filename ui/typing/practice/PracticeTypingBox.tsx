import { useCallback, useRef, type CSSProperties, type Ref } from "react";
import { Textarea } from "@/kit/Textarea";
import { useBoxText } from "@/typing/use_box_text";

export interface PracticeTypingBoxProps {
  ref: Ref<HTMLTextAreaElement>;
  /** The screen's text; the box holds its own edits and is written only with a text from elsewhere. */
  value: string;
  hindi: boolean;
  fontStyle: CSSProperties;
  disabled: boolean;
  /** The box's new text; false when it is not taken, and the box goes back to `value`. */
  onChange(text: string): boolean;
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
export function PracticeTypingBox({ ref, value, hindi, fontStyle, disabled, onChange }: PracticeTypingBoxProps) {
  const box = useRef<HTMLTextAreaElement | null>(null);
  // Native listeners: React's paste event misses a paste that arrives only as an input event.
  const attach = useCallback(
    (element: HTMLTextAreaElement | null) => {
      box.current = element;
      set_ref(ref, element);
      if (!element) return;
      element.addEventListener("paste", refuse_paste);
      element.addEventListener("beforeinput", refuse_paste_input);
      return () => {
        element.removeEventListener("paste", refuse_paste);
        element.removeEventListener("beforeinput", refuse_paste_input);
        box.current = null;
        set_ref(ref, null);
      };
    },
    [ref],
  );
  useBoxText(box, value);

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
      onChange={(event) => {
        if (!onChange(event.target.value)) event.target.value = value;
      }}
      style={fontStyle}
      className="steady-scrollbar absolute inset-0 h-full min-h-0 resize-none border-0 bg-transparent p-0 leading-relaxed shadow-none field-sizing-fixed focus-visible:ring-0 disabled:cursor-default"
    />
  );
}
