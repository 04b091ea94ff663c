import { useLayoutEffect, type RefObject } from "react";

/**
 * Keeps a text box showing `text` while React leaves the box's value alone. A controlled textarea has React read
 * and rewrite the box's default value (its child text node) on every render, so each keystroke copied the whole
 * answer and left a replaced text node behind; the box's own edits already hold the screen's text, so only a text
 * from elsewhere (a resumed answer, a refused edit, a key layout's output) is written, its caret at the end.
 */
export function useBoxText(box: RefObject<HTMLTextAreaElement | null>, text: string): void {
  useLayoutEffect(() => {
    const area = box.current;
    if (area && area.value !== text) area.value = text;
  }, [box, text]);
}
