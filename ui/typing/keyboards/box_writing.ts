/**
 * Writes a Unicode keyboard's text into its box. A script setting a text box's value (`value`, `setRangeText`) makes
 * WebKit repaint the whole window, however small the change; an insertion through the editor, as a typed key makes,
 * repaints only the changed line. So the box is written through the editor, changing only the tail that differs,
 * with the events of that insertion kept to the box: the layout's own write passes its input refusal, and the
 * screen, which follows from the key, never sees it as an edit of the box.
 */
export class BoxWriter {
  private writing = false;

  /** True while this writer's own insertion runs: its input events are not the typist's. */
  get busy(): boolean {
    return this.writing;
  }

  /** Puts `text` in the box, the caret at its end. */
  write(box: HTMLTextAreaElement, text: string): void {
    const old = box.value;
    let same = 0;
    const shorter = Math.min(old.length, text.length);
    while (same < shorter && old.charCodeAt(same) === text.charCodeAt(same)) same++;
    const tail = text.slice(same);
    // Test DOMs have no editor.
    if (typeof document.execCommand === "function") {
      this.writing = true;
      try {
        box.setSelectionRange(same, old.length);
        if (tail !== "") document.execCommand("insertText", false, tail);
        else if (same < old.length) document.execCommand("delete");
      } finally {
        this.writing = false;
      }
    }
    // Where the editor took no command (a box not focused, a document without editing), the tail is set directly.
    if (box.value !== text) box.setRangeText(text.slice(same), same, box.value.length, "end");
    else if (box.selectionStart !== text.length || box.selectionEnd !== text.length) {
      box.setSelectionRange(text.length, text.length);
    }
    // WebKit does not bring a script's insertion into view as it does a typed key's: the caret, at the end, is kept
    // in view here, or a long answer's typing goes on below the box's edge.
    const bottom = box.scrollHeight - box.clientHeight;
    if (box.scrollTop < bottom) box.scrollTop = bottom;
  }
}
