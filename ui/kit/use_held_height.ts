import { useLayoutEffect, useRef } from "react";

interface Heights {
  /** The height the box last stood at. */
  last: number;
  /** The height it last stood at showing a message in the rows' place ("Loading…"), without a hold. */
  message?: number;
}

// Each held box's heights, by name, kept across visits to its screen.
const known_heights = new Map<string, Heights>();

/**
 * For a box whose content is replaced while it loads (a long table behind a "Loading…" line): its `ref`, and while
 * `holding`, the least height to give it: the height it last stood at. Loading then does not shrink the page and the
 * rows do not grow it back, so the frame that brings them repaints only the box, not the whole window, which WebKit
 * repaints whenever the page's height changes. `showingMessage` tells whether the box shows a message in place of its
 * rows. No hold is given where the message alone stands as tall (an empty report): dropping a hold repaints the whole
 * box, which the message's change alone would not.
 */
export function useHeldHeight(name: string | undefined, holding: boolean, showingMessage: boolean) {
  const ref = useRef<HTMLDivElement>(null);
  const known = name === undefined ? undefined : known_heights.get(name);
  const worth_holding = known !== undefined && (known.message === undefined || known.last > known.message);
  const min_height = holding && worth_holding ? known.last : undefined;
  // What the box shows when the observer is told of its size: what the latest commit put there.
  const shown = useRef({ message: false, held: false });
  useLayoutEffect(() => {
    shown.current = { message: showingMessage, held: min_height !== undefined };
  });
  useLayoutEffect(() => {
    const box = ref.current;
    if (name === undefined || !box || typeof ResizeObserver === "undefined") return;
    // Told after each layout that moved it, so reading it forces no layout of its own.
    const observer = new ResizeObserver(([entry]) => {
      if (!entry) return;
      const height = entry.borderBoxSize[0]?.blockSize ?? entry.contentRect.height;
      const heights = known_heights.get(name) ?? { last: height };
      heights.last = height;
      if (shown.current.message && !shown.current.held) heights.message = height;
      known_heights.set(name, heights);
    });
    observer.observe(box);
    return () => observer.disconnect();
  }, [name]);
  // A reload (new filters) holds the height the box has now, the first load of a visit the one of the last visit.
  return { ref, minHeight: min_height };
}
