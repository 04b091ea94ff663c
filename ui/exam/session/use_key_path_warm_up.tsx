import { useEffect, useRef } from "react";
import { flushSync } from "react-dom";
import { createRoot } from "react-dom/client";
import { after_next_paint } from "@/kit/after_next_paint";
import { PassageView, type PassageViewProps } from "@/typing/PassageView";

/** Renders of the passage at most: about what the script engine needs to have compiled the key's path. */
export const WARM_UP_RENDERS = 600;
/** Longest run of renders in one task, so a key that comes meanwhile waits at most about this long. */
const SLICE_MS = 5;
/** A wrong letter, taken back with the next render, every so many renders: the mistake path is a key's too. */
const MISTAKE_EVERY = 9;

export type WarmUpProps = Omit<PassageViewProps, "typed" | "keys">;

/** What a warm-up did, for benches and tests (`window.__kesto_warm_up`). */
export interface WarmUpRecord {
  renders: number;
  ended: "" | "key" | "done" | "left";
}

declare global {
  interface Window {
    __kesto_warm_up?: WarmUpRecord;
  }
}

/** The typed text of warm-up render `step`: the passage typed in order, now and then with one wrong letter. */
export function warm_up_text(passage: string, step: number): string {
  if (passage.length === 0) return "";
  const length = step % passage.length;
  const typed = passage.slice(0, length);
  if (step % MISTAKE_EVERY !== MISTAKE_EVERY - 1) return typed;
  const wrong = passage[length] === "x" ? "y" : "x";
  return typed + wrong;
}

/**
 * Runs the passage's key path (alignment, marks, the passage's renders) on a tree of its own that is never in the
 * page, in short tasks once the screen is painted and until the first key, so that the script engine has compiled
 * it before the candidate's first keys instead of during them. It reads only the passage: the answer, its saves and
 * the screen's own tree are never touched. Stops for good at the first key or input anywhere in the window.
 */
export function useKeyPathWarmUp(props: WarmUpProps | null, most_renders = WARM_UP_RENDERS) {
  const latest = useRef(props);
  latest.current = props;
  const ran = useRef(false);
  const ready = props !== null && props.rawContent.length > 0;
  useEffect(() => {
    const props = latest.current;
    // Once a screen: a later change (the marks once the time is up, say) must not start it among the keys.
    // Only where keys are drawn in frames: a page without them (a test DOM) has no first keys to spare.
    if (!ready || !props || ran.current || typeof requestAnimationFrame !== "function") return;
    const record: WarmUpRecord = { renders: 0, ended: "" };
    window.__kesto_warm_up = record;
    let root: ReturnType<typeof createRoot> | null = null;
    let timer: ReturnType<typeof setTimeout> | undefined;
    const slice = () => {
      timer = undefined;
      root ??= createRoot(document.createElement("div"));
      const until = performance.now() + SLICE_MS;
      while (record.renders < most_renders && performance.now() < until) {
        const typed = warm_up_text(props.rawContent, record.renders);
        flushSync(() => root?.render(<PassageView {...props} typed={typed} />));
        record.renders++;
      }
      if (record.renders >= most_renders) stop("done");
      else timer = setTimeout(slice, 0);
    };
    const on_key = () => stop("key");
    const stop = (why: WarmUpRecord["ended"]) => {
      if (record.ended) return;
      record.ended = why;
      if (why !== "left") ran.current = true;
      cancel_start();
      if (timer !== undefined) clearTimeout(timer);
      window.removeEventListener("keydown", on_key, true);
      window.removeEventListener("beforeinput", on_key, true);
      window.removeEventListener("input", on_key, true);
      // Taken down after the key's own frame, never inside it.
      const done = root;
      root = null;
      if (done) after_next_paint(() => done.unmount());
    };
    window.addEventListener("keydown", on_key, true);
    window.addEventListener("beforeinput", on_key, true);
    window.addEventListener("input", on_key, true);
    const cancel_start = after_next_paint(() => (timer = setTimeout(slice, 0)));
    return () => stop("left");
  }, [ready, most_renders]);
}
