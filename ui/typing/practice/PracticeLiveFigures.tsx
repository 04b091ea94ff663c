import { memo, useMemo } from "react";
import { typing_result_in } from "@/typing/scorer";
import { useStoreValue, type ValueStore } from "@/typing/value_store";
import { useStoreAfterPaint } from "@/typing/use_store_after_paint";
import { create_live_letter_count } from "./live_letter_count";
import { PracticeStat } from "./PracticeStat";

export interface PracticeLiveFiguresProps {
  passage: string;
  typed: ValueStore<string>;
  /** The seconds gone. */
  clock: ValueStore<number>;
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
  const elapsed = useStoreValue(clock);
  // Drawn after the key's own frame, as the passage is.
  const shown = useStoreAfterPaint(typed);
  // A key compares only what it changed; a new second only divides again.
  const counter = useMemo(() => create_live_letter_count(passage), [passage]);
  const letters = useMemo(() => counter.count(shown), [counter, shown]);
  const live = typing_result_in(letters, Math.max(elapsed, 1));
  return (
    <>
      <PracticeStat label="Net WPM" value={started ? live.net_wpm.toFixed(0) : NO_FIGURE} />
      <PracticeStat label="Accuracy" value={started ? `${live.accuracy_percentage.toFixed(0)}%` : NO_FIGURE} />
    </>
  );
});
