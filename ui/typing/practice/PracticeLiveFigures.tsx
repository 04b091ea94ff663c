import { memo, useMemo } from "react";
import { compute_typing_result } from "@/typing/scorer";
import { useTickingSeconds, type TickingSeconds } from "@/typing/ticking_seconds";
import { PracticeStat } from "./PracticeStat";

export interface PracticeLiveFiguresProps {
  passage: string;
  typed: string;
  /** The seconds gone. */
  clock: TickingSeconds;
  /** Before the first letter the figures show a dash. */
  started: boolean;
}

const NO_FIGURE = "—";

/** Net speed and accuracy so far; a keystroke or a new second re-renders these two figures alone. */
export const PracticeLiveFigures = memo(function PracticeLiveFigures({
  passage,
  typed,
  clock,
  started,
}: PracticeLiveFiguresProps) {
  const elapsed = useTickingSeconds(clock);
  // One linear pass over the typed text; cheap next to the passage view.
  const live = useMemo(() => compute_typing_result(passage, typed, Math.max(elapsed, 1)), [passage, typed, elapsed]);
  return (
    <>
      <PracticeStat label="Net WPM" value={started ? live.net_wpm.toFixed(0) : NO_FIGURE} />
      <PracticeStat label="Accuracy" value={started ? `${live.accuracy_percentage.toFixed(0)}%` : NO_FIGURE} />
    </>
  );
});
