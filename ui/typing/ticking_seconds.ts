import { useSyncExternalStore } from "react";

/** A clock's whole seconds, read by the parts that show them. */
export interface TickingSeconds {
  get(): number;
  subscribe(listener: () => void): () => void;
}

export interface TickingSecondsWriter extends TickingSeconds {
  set(seconds: number): void;
}

/**
 * Holds a clock's seconds outside any screen's state: a new second re-renders only the components that show it
 * (the clock, a live figure), not the typing screen around them.
 */
export function create_ticking_seconds(initial = 0): TickingSecondsWriter {
  let seconds = initial;
  const listeners = new Set<() => void>();
  return {
    get: () => seconds,
    set(next) {
      if (next === seconds) return;
      seconds = next;
      for (const listener of [...listeners]) listener();
    },
    subscribe(listener) {
      listeners.add(listener);
      return () => {
        listeners.delete(listener);
      };
    },
  };
}

/** The seconds `clock` holds now; the calling component re-renders on each change. */
export function useTickingSeconds(clock: TickingSeconds): number {
  return useSyncExternalStore(clock.subscribe, clock.get);
}
