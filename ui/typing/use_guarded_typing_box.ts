import { useCallback, useLayoutEffect, useRef, type ChangeEvent, type RefObject } from "react";
import type { TypingConduct } from "@/typing/conduct/typing_conduct";
import { useTypingGuard } from "@/typing/conduct/use_typing_guard";
import type { HindiKeyboard } from "@/typing/keyboards/hindi_keyboards";
import { useHindiKeyboard } from "@/typing/keyboards/use_hindi_keyboard";
import { useUndoHistoryDrop } from "@/typing/use_undo_history_drop";
import type { ValueStore } from "@/typing/value_store";

export interface GuardedTypingBoxInput {
  /** The screen's text: the box's own edits, or a text from elsewhere (a resumed answer, a reset). */
  typed: ValueStore<string>;
  conduct: TypingConduct;
  /** Words in the passage, for the lock after its last word. */
  passageWords: number;
  /** A built-in Unicode keyboard, or "legacy" when the system's layout types (English, legacy Hindi). */
  keyboard: HindiKeyboard;
  /** Takes a new text the conduct admits, with the caret after the edit. */
  onText(text: string, caret: number): void;
  /** Set to the box, for the screen's own use (focus after a pause). */
  boxRef?: RefObject<HTMLTextAreaElement | null>;
}

export interface GuardedTypingBox {
  /** Ref callback for the box. */
  attach(box: HTMLTextAreaElement | null): void;
  /** The box's change handler. */
  onChange(event: ChangeEvent<HTMLTextAreaElement>): void;
  unicode: boolean;
}

/**
 * A typing box held to the test's conduct and, for Unicode Hindi, typed through a built-in keyboard. The box holds
 * its own text and the screen's store is read only when needed, so a key renders nothing here: a controlled box
 * would have React copy the whole answer into the box's default text on every key. A text put into the store from
 * elsewhere is written into the box at once.
 */
export function useGuardedTypingBox({
  typed,
  conduct,
  passageWords,
  keyboard,
  onText,
  boxRef,
}: GuardedTypingBoxInput): GuardedTypingBox {
  const { attach: attach_guard, admit } = useTypingGuard(conduct, passageWords);
  const unicode = keyboard !== "legacy";
  const box = useRef<HTMLTextAreaElement | null>(null);
  // The last text taken from the box itself: the store's change to it needs no write, nor a read of the box's value
  // (a fresh copy of the whole answer).
  const taken = useRef<string | null>(null);
  const take_keys = useCallback(
    (text: string) => {
      taken.current = text;
      onText(text, text.length);
    },
    [onText],
  );
  const attach_keyboard = useHindiKeyboard({ keyboard, typed, admit, onText: take_keys });
  const attach_undo_drop = useUndoHistoryDrop();

  const attach = useCallback(
    (element: HTMLTextAreaElement | null) => {
      box.current = element;
      if (boxRef) boxRef.current = element;
      attach_guard(element);
      attach_keyboard(element);
      attach_undo_drop(element);
      show_text(element, typed.get());
    },
    [boxRef, attach_guard, attach_keyboard, attach_undo_drop, typed],
  );
  useLayoutEffect(
    () =>
      typed.subscribe(() => {
        const text = typed.get();
        if (text !== taken.current) show_text(box.current, text);
      }),
    [typed],
  );

  const onChange = useCallback(
    (event: ChangeEvent<HTMLTextAreaElement>) => {
      const element = event.target;
      const text = element.value;
      // With a Unicode keyboard the text comes from the keys alone; otherwise a refused edit is not taken. Either
      // way the box goes back to the text it had.
      if (unicode || !admit(typed.get(), text)) {
        show_text(element, typed.get());
        return;
      }
      taken.current = text;
      onText(text, element.selectionStart ?? text.length);
    },
    [unicode, admit, typed, onText],
  );

  return { attach, onChange, unicode };
}

/** Writes `text` into the box unless it already shows it (its own edit), which leaves the caret alone. */
function show_text(box: HTMLTextAreaElement | null, text: string) {
  if (box && box.value !== text) box.value = text;
}
