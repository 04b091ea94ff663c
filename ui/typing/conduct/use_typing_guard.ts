import { useCallback, useEffect, useRef } from "react";
import { admit_edit, clamped_caret, edit_floor, text_after_input } from "./edit_rules";
import type { TypingConduct } from "./typing_conduct";

export interface TypingGuard {
  /** Whether the box may change from `previous` to `next`; a refused change is simply not taken. */
  admit(previous: string, next: string): boolean;
  /** Ref callback for the typing box. */
  attach(box: HTMLTextAreaElement | null): void;
}

/** Keys that move the caret back towards fixed text. */
const BACKWARD_KEYS = new Set(["ArrowLeft", "ArrowUp", "Home", "PageUp"]);

function caret_to(box: HTMLTextAreaElement, at: number) {
  box.setSelectionRange(at, at);
}

/**
 * The conduct rules at the typing box. Keys and clicks that would put the caret into fixed text are stopped before
 * they move it, an input that would change fixed text is refused before it happens, and the change check behind
 * both catches what an input event cannot describe (word and line deletions).
 */
export function useTypingGuard(conduct: TypingConduct, passage_words: number): TypingGuard {
  const rules = useRef({ conduct, passage_words });
  rules.current = { conduct, passage_words };
  const box_ref = useRef<HTMLTextAreaElement | null>(null);

  const admit = useCallback(
    (previous: string, next: string) => admit_edit(previous, next, rules.current.conduct, rules.current.passage_words),
    [],
  );
  const attach = useCallback((box: HTMLTextAreaElement | null) => {
    box_ref.current = box;
  }, []);

  useEffect(() => {
    const box_of = (event: Event) => (event.target === box_ref.current ? box_ref.current : null);
    const mode = () => rules.current.conduct.backspace_mode;

    const stop_backward_keys = (event: KeyboardEvent) => {
      const box = box_of(event);
      if (!box || mode() === "allowed") return;
      // Select-all would put the whole text under the next keystroke.
      if (event.key.toLowerCase() === "a" && (event.ctrlKey || event.metaKey)) {
        event.preventDefault();
        return;
      }
      if (!BACKWARD_KEYS.has(event.key)) return;
      const floor = edit_floor(box.value, mode());
      const plain = !event.ctrlKey && !event.altKey && !event.metaKey;
      // Within the word being typed the caret moves freely.
      if (event.key === "ArrowLeft" && plain && box.selectionStart > floor) return;
      event.preventDefault();
      if (event.key === "Home" && !event.shiftKey) caret_to(box, floor);
    };
    const keep_clicks_at_end = (event: MouseEvent) => {
      const box = box_of(event);
      if (!box || mode() === "allowed" || box.disabled) return;
      event.preventDefault();
      box.focus();
      caret_to(box, box.value.length);
    };
    const keep_caret_out_of_fixed_text = () => {
      const box = box_ref.current;
      if (!box || document.activeElement !== box) return;
      const caret = clamped_caret(box.value, box.selectionStart, mode());
      if (caret !== null) caret_to(box, caret);
    };
    const refuse_input = (event: InputEvent) => {
      const box = box_of(event);
      // Nothing can be refused: skip building the whole next text on every key.
      if (!box || (mode() === "allowed" && !rules.current.conduct.lock_after_last_word)) return;
      const next = text_after_input(box.value, box.selectionStart, box.selectionEnd, event.inputType, event.data);
      if (next === null || admit_edit(box.value, next, rules.current.conduct, rules.current.passage_words)) return;
      event.preventDefault();
      keep_caret_out_of_fixed_text();
    };

    document.addEventListener("keydown", stop_backward_keys, true);
    document.addEventListener("mousedown", keep_clicks_at_end, true);
    document.addEventListener("selectionchange", keep_caret_out_of_fixed_text);
    document.addEventListener("beforeinput", refuse_input, true);
    return () => {
      document.removeEventListener("keydown", stop_backward_keys, true);
      document.removeEventListener("mousedown", keep_clicks_at_end, true);
      document.removeEventListener("selectionchange", keep_caret_out_of_fixed_text);
      document.removeEventListener("beforeinput", refuse_input, true);
    };
  }, []);

  return { admit, attach };
}
