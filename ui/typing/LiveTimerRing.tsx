import { useLayoutEffect } from "react";
import { announce_clock_beat } from "./clock_beat";
import { draw_timer_ring, TimerRingFrame, useTimerRingParts } from "./TimerRing";
import type { ValueStore } from "./value_store";

export interface LiveTimerRingProps {
  clock: ValueStore<number>;
  totalSeconds: number;
  mode: string;
}

/**
 * The timer ring on a running clock: each new second is written into the drawn ring straight from the clock, with no
 * render at all (a render a second, over an exam, is a steady stream of garbage for nothing that changes in React).
 */
export function LiveTimerRing({ clock, totalSeconds, mode }: LiveTimerRingProps) {
  const parts = useTimerRingParts();
  useLayoutEffect(() => {
    const draw = () => {
      draw_timer_ring(parts, clock.get(), totalSeconds, mode);
      announce_clock_beat();
    };
    draw();
    return clock.subscribe(draw);
  }, [parts, clock, totalSeconds, mode]);
  return <TimerRingFrame parts={parts} />;
}
