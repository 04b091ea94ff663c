import { TimerRing } from "./TimerRing";
import { useTickingSeconds, type TickingSeconds } from "./ticking_seconds";

export interface LiveTimerRingProps {
  clock: TickingSeconds;
  totalSeconds: number;
  mode: string;
}

/** The timer ring on a running clock: a new second re-renders this ring alone. */
export function LiveTimerRing({ clock, totalSeconds, mode }: LiveTimerRingProps) {
  return <TimerRing remainingSeconds={useTickingSeconds(clock)} totalSeconds={totalSeconds} mode={mode} />;
}
