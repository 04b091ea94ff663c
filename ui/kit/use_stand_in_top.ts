import { useLayoutEffect, useRef } from "react";

/**
 * For a table that a long list replaces once its rows arrive (a "Loading…" line, say): its `ref`, and `top`, where it
 * stood in the window as last drawn. The list's box starts there, so the rows in sight are known before it is drawn
 * (the `startsAt` of `VirtualTable`).
 */
export function useStandInTop() {
  const ref = useRef<HTMLTableElement>(null);
  const top = useRef<number | undefined>(undefined);
  // Read after each commit that shows it: the frame it is drawn in lays it out anyway.
  useLayoutEffect(() => {
    if (ref.current) top.current = ref.current.getBoundingClientRect().top;
  });
  return { ref, top };
}
