import { useLayoutEffect, useRef } from "react";

// The height each held box last stood at, by name, kept across visits to its screen.
const last_heights = new Map<string, number>();

/**
 * For a box whose content is replaced while it loads (a long table behind a "Loading…" line): its `ref`, and while
 * `holding`, the least height to give it: the height it last stood at. Loading then does not shrink the page and the
 * rows do not grow it back, so the frame that brings them repaints only the box, not the whole window, which WebKit
 * repaints whenever the page's height changes.
 */
export function useHeldHeight(name: string | undefined, holding: boolean) {
  const ref = useRef<HTMLDivElement>(null);
  useLayoutEffect(() => {
    const box = ref.current;
    if (name === undefined || !box || typeof ResizeObserver === "undefined") return;
    // Told after each layout that moved it, so reading it forces no layout of its own.
    const observer = new ResizeObserver(([entry]) => {
      if (entry) last_heights.set(name, entry.borderBoxSize[0]?.blockSize ?? entry.contentRect.height);
    });
    observer.observe(box);
    return () => observer.disconnect();
  }, [name]);
  // A reload (new filters) holds the height the box has now, the first load of a visit the one of the last visit.
  return { ref, minHeight: holding && name !== undefined ? last_heights.get(name) : undefined };
}
