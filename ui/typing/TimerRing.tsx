import { format_mm_ss } from "./time_format";
import { useClockBeat } from "./clock_beat";

export interface TimerRingProps {
  remainingSeconds: number;
  totalSeconds: number;
  /** "percentage" shows the share left; anything else shows minutes and seconds. */
  mode: string;
}

const RADIUS = 42;
const CIRCUMFERENCE = 2 * Math.PI * RADIUS;

/** Share of time left; taken as it comes, without clamping. */
export function timer_fraction(remainingSeconds: number, totalSeconds: number): number {
  return totalSeconds > 0 ? remainingSeconds / totalSeconds : 0;
}

/** Green while more than half is left, then yellow, orange and, from a tenth, red. */
export function timer_colour(fraction: number): string {
  if (fraction > 0.5) return "#22c55e";
  if (fraction > 0.25) return "#eab308";
  if (fraction > 0.1) return "#f97316";
  return "#ef4444";
}

/**
 * Round countdown: the arc shows the share of time left and changes colour as it runs out. The arc steps once a
 * second with the text, without a transition: a running transition repaints the window every frame. The ring's
 * box has a fixed size and contains its layout and paint, so its new second lays out and paints the ring alone.
 */
export function TimerRing({ remainingSeconds, totalSeconds, mode }: TimerRingProps) {
  useClockBeat(remainingSeconds);
  const fraction = timer_fraction(remainingSeconds, totalSeconds);
  const percentage = mode === "percentage";
  return (
    <div className="relative size-24 [contain:strict]">
      <svg viewBox="0 0 100 100" className="size-24 -rotate-90" aria-hidden="true">
        <circle cx={50} cy={50} r={RADIUS} fill="none" stroke="#e2e8f0" strokeWidth={8} />
        <circle
          cx={50}
          cy={50}
          r={RADIUS}
          fill="none"
          stroke={timer_colour(fraction)}
          strokeWidth={8}
          strokeLinecap="round"
          strokeDasharray={CIRCUMFERENCE}
          strokeDashoffset={CIRCUMFERENCE * (1 - fraction)}
        />
      </svg>
      <div className="absolute inset-0 flex flex-col items-center justify-center">
        <span className="text-sm leading-none font-bold text-slate-800">
          {percentage ? `${Math.round(fraction * 100)}%` : format_mm_ss(remainingSeconds)}
        </span>
        <span className="mt-0.5 text-[10px] text-neutral-500">{percentage ? "remaining" : "left"}</span>
      </div>
    </div>
  );
}
