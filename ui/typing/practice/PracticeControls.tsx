import { memo } from "react";
import { PauseIcon, PlayIcon, RotateCcwIcon } from "lucide-react";
import { Button } from "@/kit/Button";
import type { ValueStore } from "@/typing/value_store";
import { PracticeClock } from "./PracticeClock";

export interface PracticeControlsProps {
  /** 0 when there is no limit. */
  limitSeconds: number;
  /** The seconds gone. */
  clock: ValueStore<number>;
  started: boolean;
  paused: boolean;
  onTogglePause(): void;
  onRestart(): void;
  onFinish(): void;
}

/** The clock and the buttons at the right of the header; neither a keystroke nor a second re-renders them. */
export const PracticeControls = memo(function PracticeControls({
  limitSeconds,
  clock,
  started,
  paused,
  onTogglePause,
  onRestart,
  onFinish,
}: PracticeControlsProps) {
  return (
    <div className="flex items-center gap-3">
      <PracticeClock clock={clock} limitSeconds={limitSeconds} />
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
