import { useCallback, useEffect, useRef, useState } from "react";
import { compute_typing_result, type TypingResult } from "@/typing/scorer";
import { create_value_store, type ValueStore } from "@/typing/value_store";

const TICK_MS = 1000;

export interface FinishedAttempt {
  result: TypingResult;
  /** The text as it stood at the end. */
  typed: string;
  /** Whole seconds counted by the clock. */
  elapsed: number;
}

export interface PracticeAttempt {
  /** The typed text; read by the passage, the box and the live figures alone, so a key re-renders only those. */
  typed: ValueStore<string>;
  /** Whole seconds: one per firing of the clock; read by the clock and the live figures alone. */
  clock: ValueStore<number>;
  /** The first letter has been typed; stays true for the rest of the attempt. */
  started: boolean;
  paused: boolean;
  /** Takes the typing box's new text, starts the clock and finishes at the passage's length. */
  change(text: string): void;
  togglePause(): void;
  finish(): void;
}

/**
 * One practice attempt from the first letter to its end: the one-second clock, the time limit and the
 * finishing rules. Lives as long as the running view, so a restart is a fresh mount.
 */
export function usePracticeAttempt(
  passageText: string,
  limitSeconds: number,
  onFinish: (finished: FinishedAttempt) => void,
): PracticeAttempt {
  const [typed] = useState(() => create_value_store(""));
  const [clock] = useState(() => create_value_store(0));
  const [started, set_started] = useState(false);
  const [paused, set_paused] = useState(false);
  // The clock and the typing events read these between renders; the flag makes the first finish the only one.
  const elapsed_now = useRef(0);
  const finished = useRef(false);
  const started_once = useRef(false);
  const on_finish = useRef(onFinish);
  useEffect(() => {
    on_finish.current = onFinish;
  });

  const finish = useCallback(() => {
    if (finished.current) return;
    finished.current = true;
    const seconds = elapsed_now.current;
    const text = typed.get();
    on_finish.current({ result: compute_typing_result(passageText, text, seconds), typed: text, elapsed: seconds });
  }, [passageText, typed]);

  const change = useCallback(
    (text: string) => {
      if (finished.current) return;
      typed.set(text);
      // Once: a state update on every key would cost React an update record a key for nothing.
      if (text !== "" && !started_once.current) {
        started_once.current = true;
        set_started(true);
      }
      // Reaching the length finishes even with errors; left-out characters must be made up past the end.
      if (passageText !== "" && text.length >= passageText.length) finish();
    },
    [passageText, finish, typed],
  );

  // A new timer on every resume: its first firing comes a whole second later, and the part-second before
  // the pause is lost.
  useEffect(() => {
    if (!started || paused) return;
    const timer = setInterval(() => {
      if (finished.current) return;
      elapsed_now.current += 1;
      clock.set(elapsed_now.current);
      if (limitSeconds > 0 && elapsed_now.current >= limitSeconds) finish();
    }, TICK_MS);
    return () => clearInterval(timer);
  }, [started, paused, limitSeconds, finish, clock]);

  const togglePause = useCallback(() => set_paused((now) => !now), []);

  return { typed, clock, started, paused, change, togglePause, finish };
}
