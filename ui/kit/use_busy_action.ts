import { useCallback, useRef, useState } from "react";

export interface BusyAction {
  /** True while an action runs: its buttons are disabled and its dialog cannot close. */
  busy: boolean;
  /** Runs the action unless one is already running. */
  run(action: () => Promise<void>): Promise<void>;
  /** Passes a close request on only while no action runs. */
  guard_open_change(on_open_change: (open: boolean) => void): (open: boolean) => void;
}

/** The one guard against double starts in dialogs with a long-running action. */
export function useBusyAction(): BusyAction {
  const [busy, set_busy] = useState(false);
  // The ref closes the gap between a second click and the re-render that disables the button.
  const running = useRef(false);
  const run = useCallback(async (action: () => Promise<void>) => {
    if (running.current) return;
    running.current = true;
    set_busy(true);
    try {
      await action();
    } finally {
      running.current = false;
      set_busy(false);
    }
  }, []);
  const guard_open_change = useCallback(
    (on_open_change: (open: boolean) => void) => (next: boolean) => {
      if (!running.current) on_open_change(next);
    },
    [],
  );
  return { busy, run, guard_open_change };
}
