import { TableCell, TableHead } from "@/kit/Table";
import { format_mm_ss } from "@/typing/time_format";

export const PAUSE_COLUMN_COUNT = 2;

const NUMBER_CELL = "text-right tabular-nums";

export function PauseHeads() {
  return (
    <>
      <TableHead className="text-right">Pauses</TableHead>
      <TableHead className="text-right">Paused</TableHead>
    </>
  );
}

/** How often the attempt was paused and for how long in all; an attempt never paused shows blanks. */
export function PauseCells({ pauseCount, pausedSeconds }: { pauseCount: number; pausedSeconds: number }) {
  return (
    <>
      <TableCell className={NUMBER_CELL}>{pauseCount}</TableCell>
      <TableCell className={NUMBER_CELL}>{pauseCount === 0 ? "—" : format_mm_ss(pausedSeconds)}</TableCell>
    </>
  );
}
