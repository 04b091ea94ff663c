import { startTransition, useCallback, useEffect, useRef } from "react";
import type { ValueStore } from "@/typing/value_store";
import { AltGrKey } from "./altgr_key";
import { BoxWriter } from "./box_writing";
import { HindiKeyTyping } from "./hindi_key_engine";
import type { HindiKeyboard } from "./hindi_keyboards";
import { hindi_key_action } from "./key_press_from_event";

export interface HindiKeyboardInput {
  keyboard: HindiKeyboard;
  /** The box's text as the screen holds it; read at each key, so a key need not render the box's component. */
  typed: ValueStore<string>;
  /** Whether the text may change from `previous` to `next` (the test's conduct); a refused key does nothing. */
  admit?(previous: string, next: string): boolean;
  onText(text: string): void;
}

const admit_all = () => true;

/**
 * Types into a text box with a built-in Unicode Hindi keyboard: each keydown is turned into text by the layout, so
 * the system's keyboard layout and input method play no part. Every other way text could enter the box (an input
 * method's composition, a dictation, a paste or drop) is refused, so the box holds only what the layout gives.
 * Returns the ref callback for the box; with the legacy keyboard it does nothing.
 */
export function useHindiKeyboard({ keyboard, typed, admit = admit_all, onText }: HindiKeyboardInput) {
  // Each part is built once, not on every render: `useRef(new …)` would build and drop a fresh one each time.
  const typing = useRef<HindiKeyTyping>(null!);
  if (typing.current?.keyboard !== keyboard) typing.current = new HindiKeyTyping(keyboard);
  const latest = useRef({ typed, admit, onText });
  latest.current = { typed, admit, onText };
  const box_ref = useRef<HTMLTextAreaElement | null>(null);
  const writer = useRef<BoxWriter>(null!);
  writer.current ??= new BoxWriter();
  const altgr = useRef<AltGrKey>(null!);
  altgr.current ??= new AltGrKey();

  const on_keydown = useCallback((event: KeyboardEvent) => {
    if (altgr.current.down(event)) return;
    const controller = typing.current;
    const { typed: screen, admit: may, onText } = latest.current;
    // The screen's store is written as each key's text is taken, so a text other than the keys' own was put in
    // from elsewhere (a resumed answer, a reset) and the keys go on from it.
    const shown = screen.get();
    if (shown !== controller.text) controller.resume(shown);
    const before = controller.text;
    const action = hindi_key_action(event, altgr.current.held);
    if (action === null) {
      // A key that would write something (an input method's key, AltGr on an unused key) writes nothing.
      if (event.isComposing || event.key === "Process" || event.key === "Dead" || is_text_key(event)) {
        event.preventDefault();
      }
      return;
    }
    if (action.kind === "backspace") {
      event.preventDefault();
      if (!may(before, controller.text_after_backspace())) return;
      if (!controller.backspace()) return;
    } else {
      if (!controller.press(action.press)) {
        // Keys the layout leaves alone keep their own work (Tab moves on); none of them writes.
        if (is_text_key(event) || action.press.altgr) event.preventDefault();
        return;
      }
      event.preventDefault();
      if (!may(before, controller.text)) {
        controller.backspace();
        return;
      }
    }
    const after = controller.text;
    // The box shows the key at once, as its own typing would; the screen around it (the passage's marks, the
    // figures) follows as a transition, so a long passage's redraw never holds up the next key's paint.
    const box = event.target instanceof HTMLTextAreaElement ? event.target : null;
    if (box) writer.current.write(box, after);
    startTransition(() => onText(after));
  }, []);

  const on_keyup = useCallback((event: KeyboardEvent) => altgr.current.up(event), []);
  const on_blur = useCallback(() => altgr.current.release(), []);

  const refuse_input = useCallback((event: Event) => {
    // Keys are handled above; whatever still arrives as input did not come from the layout.
    if (!writer.current.busy) event.preventDefault();
  }, []);

  const keep_own_input = useCallback((event: Event) => {
    // The screen takes the text from the key; the box's own input event would have it reset the box.
    if (writer.current.busy) event.stopPropagation();
  }, []);

  const put_caret_at_end = useCallback(() => {
    const box = box_ref.current;
    if (!box || document.activeElement !== box) return;
    const end = box.value.length;
    if (box.selectionStart !== end || box.selectionEnd !== end) box.setSelectionRange(end, end);
  }, []);

  const unicode = keyboard !== "legacy";
  const attach = useCallback(
    (box: HTMLTextAreaElement | null) => {
      const previous = box_ref.current;
      if (previous) {
        previous.removeEventListener("keydown", on_keydown);
        previous.removeEventListener("keyup", on_keyup);
        previous.removeEventListener("blur", on_blur);
        previous.removeEventListener("beforeinput", refuse_input);
        previous.removeEventListener("input", keep_own_input);
        previous.removeEventListener("drop", refuse_input);
      }
      box_ref.current = box;
      if (!box || !unicode) return;
      box.addEventListener("keydown", on_keydown);
      box.addEventListener("keyup", on_keyup);
      box.addEventListener("blur", on_blur);
      box.addEventListener("beforeinput", refuse_input);
      box.addEventListener("input", keep_own_input);
      box.addEventListener("drop", refuse_input);
    },
    [unicode, on_keydown, on_keyup, on_blur, refuse_input, keep_own_input],
  );

  // The layout writes at the end of the text only, so the caret stays there: after any move of it, and after a
  // text the screen put in.
  useEffect(() => {
    if (!unicode) return;
    document.addEventListener("selectionchange", put_caret_at_end);
    return () => document.removeEventListener("selectionchange", put_caret_at_end);
  }, [unicode, put_caret_at_end]);
  useEffect(() => {
    if (!unicode) return;
    put_caret_at_end();
    return typed.subscribe(put_caret_at_end);
  }, [unicode, typed, put_caret_at_end]);

  return attach;
}

function is_text_key(event: KeyboardEvent): boolean {
  return event.key.length === 1 && !event.ctrlKey && !event.metaKey;
}
