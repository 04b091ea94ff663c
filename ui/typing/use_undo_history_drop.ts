import { useCallback, useEffect, useRef } from "react";

// A drop lays the box's whole text out again and repaints it (tens of milliseconds on a long answer), so it waits
// for enough edits to be worth it and for a pause in typing, where a frame that long goes unnoticed.
/** Edits since the last drop before one is made at a pause. */
export const EDITS_BEFORE_DROP = 200;
/** A pause with no key this long. */
export const QUIET_MS = 1000;
/** Edits after which a much shorter gap between keys is used, for a typist who never pauses that long. */
export const EDITS_BEFORE_GAP = 1500;
export const GAP_MS = 120;

const HISTORY_INPUTS = new Set(["historyUndo", "historyRedo"]);

/**
 * Drops a text box's undo history, keeping its text, selection, direction, scroll position and focus. WebKit keeps
 * every typed key as a step of one typing command for as long as the page lives, and clears all of them when a
 * script changes a text control's text; writing another text and then the same one back, in one task, does that
 * without a painted change and without an input event.
 */
export function drop_undo_history(box: HTMLTextAreaElement): void {
  const { value, selectionStart, selectionEnd, selectionDirection, scrollTop, scrollLeft } = box;
  if (value === "") return;
  box.value = "";
  box.value = value;
  box.setSelectionRange(selectionStart, selectionEnd, selectionDirection ?? undefined);
  box.scrollTop = scrollTop;
  box.scrollLeft = scrollLeft;
}

/**
 * Keeps a typing box's undo history from growing over a long test: after a pause in typing once enough edits were
 * made (or, for a typist who never pauses, in a short gap between keys once many more have piled up), with no
 * composition in progress, the history is dropped. Undo and redo are refused in the box, so the history is never of use: one undo would take back
 * the whole run of typing since the box was last written.
 */
class UndoHistoryDrop {
  private box: HTMLTextAreaElement | null = null;
  private edits = 0;
  private composing = false;
  private timer: ReturnType<typeof setTimeout> | null = null;

  attach(box: HTMLTextAreaElement | null): void {
    if (box === this.box) return;
    this.stop();
    const previous = this.box;
    if (previous) {
      previous.removeEventListener("input", this.on_input);
      previous.removeEventListener("keydown", this.on_key);
      previous.removeEventListener("compositionstart", this.on_composition_start);
      previous.removeEventListener("compositionend", this.on_composition_end);
      previous.removeEventListener("beforeinput", this.refuse_history);
    }
    this.box = box;
    this.edits = 0;
    this.composing = false;
    if (!box) return;
    box.addEventListener("input", this.on_input);
    box.addEventListener("keydown", this.on_key);
    box.addEventListener("compositionstart", this.on_composition_start);
    box.addEventListener("compositionend", this.on_composition_end);
    box.addEventListener("beforeinput", this.refuse_history);
  }

  private readonly on_input = () => {
    this.edits++;
    this.schedule();
  };

  // Any key, an edit or not, puts the drop off: the candidate is at the keyboard.
  private readonly on_key = () => this.schedule();

  private readonly on_composition_start = () => {
    this.composing = true;
    this.stop();
  };

  private readonly on_composition_end = () => {
    this.composing = false;
    this.schedule();
  };

  private readonly refuse_history = (event: InputEvent) => {
    if (HISTORY_INPUTS.has(event.inputType)) event.preventDefault();
  };

  private schedule() {
    this.stop();
    if (this.edits < EDITS_BEFORE_DROP || this.composing) return;
    this.timer = setTimeout(this.drop, this.edits >= EDITS_BEFORE_GAP ? GAP_MS : QUIET_MS);
  }

  private readonly drop = () => {
    this.timer = null;
    const box = this.box;
    if (!box || !box.isConnected || this.composing) return;
    drop_undo_history(box);
    this.edits = 0;
  };

  private stop() {
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = null;
  }
}

/** Ref callback for a typing box whose undo history is dropped at pauses in typing (see `UndoHistoryDrop`). */
export function useUndoHistoryDrop(): (box: HTMLTextAreaElement | null) => void {
  const drop = useRef<UndoHistoryDrop>(null!);
  drop.current ??= new UndoHistoryDrop();
  useEffect(() => () => drop.current.attach(null), []);
  return useCallback((box: HTMLTextAreaElement | null) => drop.current.attach(box), []);
}
