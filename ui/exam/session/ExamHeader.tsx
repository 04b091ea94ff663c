import { memo, type ReactNode } from "react";
import { PauseIcon, PlayIcon } from "lucide-react";
import type { CandidateExamRow } from "@/foundation/candidate_exam_row";
import { Button } from "@/kit/Button";
import { LiveTimerRing } from "@/typing/LiveTimerRing";
import type { ValueStore } from "@/typing/value_store";

export interface ExamHeaderProps {
  candidate: CandidateExamRow;
  /** The seconds left; a new second redraws the ring alone. */
  countdown: ValueStore<number>;
  totalSeconds: number;
  mode: string;
  paused: boolean;
  finishing: boolean;
  /** False when the test does not let candidates pause: no pause button. */
  canPause?: boolean;
  onTogglePause(): void;
  onFinish(): void;
}

function Caption({ label, children }: { label: string; children: ReactNode }) {
  return (
    <div className="min-w-0">
      <p className="text-xs font-medium tracking-wide text-muted-foreground uppercase">{label}</p>
      <p className="truncate font-semibold">{children}</p>
    </div>
  );
}

/** Who is typing which test, the countdown, and the pause and finish buttons; keystrokes leave it alone. */
export const ExamHeader = memo(function ExamHeader({
  candidate,
  countdown,
  totalSeconds,
  mode,
  paused,
  finishing,
  canPause = true,
  onTogglePause,
  onFinish,
}: ExamHeaderProps) {
  const pause_label = paused ? "Resume" : "Pause";
  return (
    <header className="flex shrink-0 items-center justify-between gap-6 border-b bg-background px-6 py-3 shadow-xs short:py-1.5">
      <div className="flex min-w-0 flex-wrap gap-x-10 gap-y-2">
        <Caption label="Candidate">
          {candidate.name_english}{" "}
          <span className="text-sm font-normal text-muted-foreground">(Roll No. {candidate.roll_number})</span>
        </Caption>
        <Caption label="Batch">
          {candidate.test_name ?? ""} — {candidate.batch_name ?? ""}
        </Caption>
        <Caption label="Language">{candidate.language}</Caption>
      </div>
      <div className="flex shrink-0 items-center gap-3">
        {/* The ring's text changes every second; contained, that never lays out the passage. */}
        <div className="size-24 [contain:strict]">
          <LiveTimerRing clock={countdown} totalSeconds={totalSeconds} mode={mode} />
        </div>
        {canPause && (
          <Button
            type="button"
            variant="outline"
            size="icon-lg"
            title={pause_label}
            aria-label={pause_label}
            disabled={finishing}
            onClick={onTogglePause}
          >
            {paused ? <PlayIcon /> : <PauseIcon />}
          </Button>
        )}
        <Button type="button" variant="destructive" size="lg" disabled={finishing} onClick={onFinish}>
          Finish Exam
        </Button>
      </div>
    </header>
  );
});
