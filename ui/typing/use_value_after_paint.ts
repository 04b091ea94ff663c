import { startTransition, useEffect, useState } from "react";
import { after_next_paint } from "@/kit/after_next_paint";

/**
 * `value` as it stood when the last frame was painted, then the latest once that frame is out. A typing screen
 * draws what follows from a key (the passage's marks, the live figures) from this, so the key's own frame paints
 * only the typing box, as a bare text box would, and the rest follows in the next one.
 */
export function useValueAfterPaint<T>(value: T): T {
  const [shown, set_shown] = useState(value);
  useEffect(() => {
    if (Object.is(shown, value)) return;
    return after_next_paint(() => startTransition(() => set_shown(value)));
  }, [value, shown]);
  return shown;
}
