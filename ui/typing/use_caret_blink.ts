import { useEffect, type RefObject } from "react";
import { on_clock_beat } from "./clock_beat";

/** Each half of the caret's two-second cycle: solid, then dimmed. */
export const CARET_BLINK_HALF_MS = 1000;
/** The caret stops blinking (solid) this long after the last key, as many editors' carets do. */
export const CARET_BLINK_MS = 10000;

/** Subscribes a listener called on each key; returns the call that stops it. */
export type KeySubscription = (listener: () => void) => () => void;

/**
 * Blinks the caret bar by flipping one attribute, never by a running animation, and only for a while after the
 * last key: at rest the window then paints nothing but the clock's second. While a typing screen's clock ticks,
 * the flip rides on the clock's new second, so the two share one frame; without a clock (before the first key,
 * while paused) a timer of its own flips it. Every change of `restart`, and every call from `keys`, shows the bar
 * solid and starts again; `keys` does it without a render, in the key's own frame.
 */
export function useCaretBlink(
  bar: RefObject<HTMLElement | null>,
  drawn: boolean,
  restart: unknown,
  keys?: KeySubscription,
): void {
  useEffect(() => {
    const element = bar.current;
    if (!drawn || !element) return;
    let keyed_at = 0;
    let timer: ReturnType<typeof setTimeout> | undefined;
    let stop_beats: (() => void) | null = null;
    const rest = () => {
      element.removeAttribute("data-dim");
      stop_beats?.();
      stop_beats = null;
      clearTimeout(timer);
    };
    /** Flips unless the caret has blinked long enough; false once it rests. */
    const flip = () => {
      if (performance.now() - keyed_at >= CARET_BLINK_MS) {
        rest();
        return false;
      }
      element.toggleAttribute("data-dim");
      return true;
    };
    const own_tick = () => {
      if (flip()) timer = setTimeout(own_tick, CARET_BLINK_HALF_MS);
    };
    const on_beat = () => {
      // A key less than half a beat ago keeps the caret solid until the next one.
      if (performance.now() - keyed_at < CARET_BLINK_HALF_MS / 2) return;
      // The own timer takes over only when the clock stops.
      clearTimeout(timer);
      if (flip()) timer = setTimeout(own_tick, CARET_BLINK_HALF_MS * 1.5);
    };
    const start = () => {
      keyed_at = performance.now();
      element.removeAttribute("data-dim");
      stop_beats ??= on_clock_beat(on_beat);
      // Half a beat late, so a running clock's first beat comes first and the two never flip in turn.
      clearTimeout(timer);
      timer = setTimeout(own_tick, CARET_BLINK_HALF_MS * 1.5);
    };
    start();
    const stop_keys = keys?.(start);
    return () => {
      stop_keys?.();
      rest();
    };
  }, [bar, drawn, restart, keys]);
}
