import { memo } from "react";
import { PauseIcon, PlayIcon, RotateCcwIcon } from "lucide-react";
import { Button } from "@/kit/Button";
import { TimerRing } from "@/typing/TimerRing";
import { format_mm_ss } from "@/typing/time_format";
import { useClockBeat } from "@/typing/clock_beat";
import { PracticeStat } from "./PracticeStat";

export interface PracticeControlsProps {
  /** 0 when there is no limit. */
  limitSeconds: number;
  elapsed: number;
  started: boolean;
  paused: boolean;
  onTogglePause(): void;
  onRestart(): void;
  onFinish(): void;
}

/** The clock and the buttons at the right of the header; a keystroke leaves them alone. */
export const PracticeControls = memo(function PracticeControls({
  limitSeconds,
  elapsed,
  started,
  paused,
  onTogglePause,
  onRestart,
  onFinish,
}: PracticeControlsProps) {
  // The ring beats for itself; without a limit the elapsed time is the clock.
  useClockBeat(elapsed, limitSeconds === 0);
  return (
    <div className="flex items-center gap-3">
      {limitSeconds > 0 ? (
        <TimerRing remainingSeconds={Math.max(0, limitSeconds - elapsed)} totalSeconds={limitSeconds} mode="mmss" />
      ) : (
        <PracticeStat label="Elapsed" value={format_mm_ss(elapsed)} />
      )}
      <Button
        type="button"
        variant="outline"
        size="icon"
        disabled={!started}
        title={paused ? "Resume" : "Pause"}
        aria-label={paused ? "Resume" : "Pause"}
        onClick={onTogglePause}
      >
        {paused ? <PlayIcon /> : <PauseIcon />}
      </Button>
      <Button type="button" variant="outline" title="Start over" onClick={onRestart}>
        <RotateCcwIcon />
        Restart
      </Button>
      <Button type="button" disabled={!started} onClick={onFinish}>
        Finish
      </Button>
    </div>
  );
});
