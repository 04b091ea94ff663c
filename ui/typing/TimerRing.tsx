import { createRef, useLayoutEffect, useState, type RefObject } from "react";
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

/** The parts of a drawn ring that change with the time. */
export interface TimerRingParts {
  arc: RefObject<SVGCircleElement | null>;
  text: RefObject<HTMLSpanElement | null>;
  caption: RefObject<HTMLSpanElement | null>;
}

/** Refs for one ring's changing parts, the same object for the component's life. */
export function useTimerRingParts(): TimerRingParts {
  const [parts] = useState(() => ({
    arc: createRef<SVGCircleElement>(),
    text: createRef<HTMLSpanElement>(),
    caption: createRef<HTMLSpanElement>(),
  }));
  return parts;
}

/** Writes the time into a drawn ring: the arc's share and colour, and the text. */
export function draw_timer_ring(parts: TimerRingParts, remainingSeconds: number, totalSeconds: number, mode: string) {
  const { arc, text, caption } = parts;
  if (!arc.current || !text.current || !caption.current) return;
  const fraction = timer_fraction(remainingSeconds, totalSeconds);
  const percentage = mode === "percentage";
  arc.current.setAttribute("stroke", timer_colour(fraction));
  arc.current.setAttribute("stroke-dashoffset", String(CIRCUMFERENCE * (1 - fraction)));
  text.current.textContent = percentage ? `${Math.round(fraction * 100)}%` : format_mm_ss(remainingSeconds);
  caption.current.textContent = percentage ? "remaining" : "left";
}

/**
 * The ring's markup. React draws it once; the time is written into its parts (`draw_timer_ring`), so a clock's new
 * second changes two attributes and a text without a render.
 */
export function TimerRingFrame({ parts }: { parts: TimerRingParts }) {
  return (
    <div className="relative size-24 [contain:strict]">
      <svg viewBox="0 0 100 100" className="size-24 -rotate-90" aria-hidden="true">
        <circle cx={50} cy={50} r={RADIUS} fill="none" stroke="#e2e8f0" strokeWidth={8} />
        <circle
          ref={parts.arc}
          cx={50}
          cy={50}
          r={RADIUS}
          fill="none"
          strokeWidth={8}
          strokeLinecap="round"
          strokeDasharray={CIRCUMFERENCE}
        />
      </svg>
      <div className="absolute inset-0 flex flex-col items-center justify-center">
        <span ref={parts.text} className="text-sm leading-none font-bold text-slate-800" />
        <span ref={parts.caption} className="mt-0.5 text-[10px] text-neutral-500" />
      </div>
    </div>
  );
}

/**
 * Round countdown: the arc shows the share of time left and changes colour as it runs out. The arc steps once a
 * second with the text, without a transition: a running transition repaints the window every frame. The ring's
 * box has a fixed size and contains its layout and paint, so its new second lays out and paints the ring alone.
 */
export function TimerRing({ remainingSeconds, totalSeconds, mode }: TimerRingProps) {
  const parts = useTimerRingParts();
  useLayoutEffect(
    () => draw_timer_ring(parts, remainingSeconds, totalSeconds, mode),
    [parts, remainingSeconds, totalSeconds, mode],
  );
  useClockBeat(remainingSeconds);
  return <TimerRingFrame parts={parts} />;
}
