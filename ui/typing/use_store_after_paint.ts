import { useEffect, useRef, useState } from "react";
import { flushSync } from "react-dom";
import { after_next_paint } from "@/kit/after_next_paint";
import type { ValueStore } from "./value_store";

/**
 * `store`'s value as it stood when the last frame was painted, then the latest once that frame is out. A typing
 * screen draws what follows from a key (the passage's marks, the live figures) from this, so the key's own frame
 * paints only the typing box, as a bare text box would, and the rest follows in the next one. The key itself renders
 * nothing: the store is followed outside React, and one render after the paint takes every key before it.
 */
export function useStoreAfterPaint<T>(store: ValueStore<T>): T {
  const [shown, set_shown] = useState(store.get);
  const latest_shown = useRef(shown);
  latest_shown.current = shown;
  useEffect(() => {
    let cancel: (() => void) | null = null;
    const follow = () => {
      if (cancel) return;
      cancel = after_next_paint(() => {
        cancel = null;
        const next = store.get();
        // Rendered at once, in this task: a transition would cost the scheduler further tasks for each key.
        if (!Object.is(next, latest_shown.current)) flushSync(() => set_shown(next));
      });
    };
    // A change between the render and this effect is followed too.
    if (!Object.is(store.get(), latest_shown.current)) follow();
    const unsubscribe = store.subscribe(follow);
    return () => {
      unsubscribe();
      cancel?.();
    };
  }, [store]);
  return shown;
}
