import { TimerRing } from "./TimerRing";
import { useStoreValue, type ValueStore } from "./value_store";

export interface LiveTimerRingProps {
  clock: ValueStore<number>;
  totalSeconds: number;
  mode: string;
}

/** The timer ring on a running clock: a new second re-renders this ring alone. */
export function LiveTimerRing({ clock, totalSeconds, mode }: LiveTimerRingProps) {
  return <TimerRing remainingSeconds={useStoreValue(clock)} totalSeconds={totalSeconds} mode={mode} />;
}
