import { useLayoutEffect } from "react";

type BeatListener = () => void;

const listeners = new Set<BeatListener>();

/** Calls `listener` each time a typing screen's clock shows a new second; returns the call that stops it. */
export function on_clock_beat(listener: BeatListener): () => void {
  listeners.add(listener);
  return () => {
    listeners.delete(listener);
  };
}

/** Tells the listeners a clock shows a new second; call it right where the second is drawn. */
export function announce_clock_beat(): void {
  for (const listener of [...listeners]) listener();
}

/**
 * Announces each new second a clock shows, from the same commit that draws it, so whatever follows the beat (the
 * caret's blink) changes in the same frame as the clock's text instead of painting a frame of its own.
 */
export function useClockBeat(seconds: number, shown = true): void {
  useLayoutEffect(() => {
    if (!shown) return;
    announce_clock_beat();
  }, [seconds, shown]);
}
