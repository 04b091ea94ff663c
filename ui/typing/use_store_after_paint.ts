import { useEffect, useRef, useState } from "react";
import { flushSync } from "react-dom";
import { after_next_paint } from "@/kit/after_next_paint";
import type { ValueStore } from "./value_store";

let batch: (() => void)[] | null = null;

/**
 * Applies `update` (a state change) in one synchronous render with every other update made in the same task (the
 * passage and the live figures after one paint). A transition would cost React's scheduler further tasks a key.
 */
function render_with_the_task(update: () => void) {
  if (batch) {
    batch.push(update);
    return;
  }
  const updates = [update];
  batch = updates;
  // Runs as the task's last script returns, after the other after-paint work of the same frame.
  queueMicrotask(() => {
    batch = null;
    flushSync(() => {
      for (const run of updates) run();
    });
  });
}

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
        if (!Object.is(next, latest_shown.current)) render_with_the_task(() => set_shown(next));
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
