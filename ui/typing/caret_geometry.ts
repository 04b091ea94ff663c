/** A box in the content coordinates of a scrolling window: offsets from the top left of everything it scrolls. */
export interface ContentBox {
  left: number;
  top: number;
  width: number;
  height: number;
}

export function content_box(view: HTMLElement, element: Element): ContentBox {
  const outer = view.getBoundingClientRect();
  const inner = element.getBoundingClientRect();
  return {
    left: inner.left - outer.left - view.clientLeft + view.scrollLeft,
    top: inner.top - outer.top - view.clientTop + view.scrollTop,
    width: inner.width,
    height: inner.height,
  };
}

/** The scroll position that puts a line starting at `top` in the middle of the window, kept within the content. */
export function centred_scroll_top(view: HTMLElement, top: number, lineHeight: number): number {
  const target = top - view.clientHeight / 2 + lineHeight / 2;
  const end = Math.max(0, view.scrollHeight - view.clientHeight);
  return Math.min(Math.max(target, 0), end);
}
