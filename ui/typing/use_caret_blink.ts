import { useEffect, type RefObject } from "react";
import { on_clock_beat } from "./clock_beat";

/** Each half of the caret's two-second cycle: solid, then dimmed. */
export const CARET_BLINK_HALF_MS = 1000;
/** Without a clock to keep time with, the caret stops blinking (solid) this long after the last key. */
export const CARET_OWN_BLINK_MS = 10000;

/**
 * Blinks the caret bar by flipping one attribute, never by a running animation. While a typing screen's clock
 * ticks, the flip rides on the clock's second, so the window paints one frame a second for both; without a clock
 * (before the first key, while paused) a timer flips it until the caret has rested a while, then it stays solid.
 * Every change of `restart` (a keystroke) shows the bar solid and starts again.
 */
export function useCaretBlink(bar: RefObject<HTMLElement | null>, drawn: boolean, restart: unknown): void {
  useEffect(() => {
    const element = bar.current;
    if (!drawn || !element) return;
    element.removeAttribute("data-dim");
    const keyed_at = performance.now();
    let timer: ReturnType<typeof setTimeout> | undefined;
    const flip = () => element.toggleAttribute("data-dim");
    const own_tick = () => {
      if (performance.now() - keyed_at >= CARET_OWN_BLINK_MS) {
        element.removeAttribute("data-dim");
        timer = undefined;
        return;
      }
      flip();
      timer = setTimeout(own_tick, CARET_BLINK_HALF_MS);
    };
    const stop_beats = on_clock_beat(() => {
      // A key less than half a beat ago keeps the caret solid until the next one.
      if (performance.now() - keyed_at >= CARET_BLINK_HALF_MS / 2) flip();
      // The own timer takes over only when the clock stops.
      clearTimeout(timer);
      timer = setTimeout(own_tick, CARET_BLINK_HALF_MS * 1.5);
    });
    // Half a beat late, so a running clock's first beat comes first and the two never flip in turn.
    timer = setTimeout(own_tick, CARET_BLINK_HALF_MS * 1.5);
    return () => {
      stop_beats();
      clearTimeout(timer);
    };
  }, [bar, drawn, restart]);
}
