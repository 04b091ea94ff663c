import { TimerRing } from "@/typing/TimerRing";
import { format_mm_ss } from "@/typing/time_format";
import { useClockBeat } from "@/typing/clock_beat";
import { useStoreValue, type ValueStore } from "@/typing/value_store";
import { PracticeStat } from "./PracticeStat";

export interface PracticeClockProps {
  /** The seconds gone. */
  clock: ValueStore<number>;
  /** 0 when there is no limit. */
  limitSeconds: number;
}

/** The time left on a ring, or the time gone without a limit; a new second re-renders this alone. */
export function PracticeClock({ clock, limitSeconds }: PracticeClockProps) {
  const elapsed = useStoreValue(clock);
  // The ring beats for itself; without a limit the elapsed time is the clock.
  useClockBeat(elapsed, limitSeconds === 0);
  return limitSeconds > 0 ? (
    <TimerRing remainingSeconds={Math.max(0, limitSeconds - elapsed)} totalSeconds={limitSeconds} mode="mmss" />
  ) : (
    <PracticeStat label="Elapsed" value={format_mm_ss(elapsed)} />
  );
}
