import { useCallback, useRef, useState, type ReactNode } from "react";
import { error_text } from "@/platform/error_text";
import { AlertBanner } from "./AlertBanner";

export interface ScreenActionOptions {
  /** Shown before the failure's text in the red box, such as "Could not save: ". */
  failureLead?: string;
  /** Keeps the messages of earlier actions instead of clearing them when this one starts. */
  keepMessages?: boolean;
}

export interface ScreenAction {
  /** The name of the running action, or null. */
  running: string | null;
  /** True while any action of the screen runs: its buttons are disabled. */
  busy: boolean;
  error: string | null;
  success: string | null;
  setError(message: string | null): void;
  setSuccess(message: string | null): void;
  clearMessages(): void;
  /**
   * Runs an action unless one is running. A returned text is shown in the green box; a failure in the red box after
   * its lead. Resolves true when the action ran and did not fail.
   */
  run(name: string, action: () => Promise<string | void>, options?: ScreenActionOptions): Promise<boolean>;
  /** The screen's red and green message boxes, scrolled into view when a message appears. */
  banners: ReactNode;
}

/** The busy flag, the double-start guard and the message boxes that every screen's actions share. */
export function useScreenAction({ dismissible = true }: { dismissible?: boolean } = {}): ScreenAction {
  const [running, setRunning] = useState<string | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [success, setSuccess] = useState<string | null>(null);
  // The ref closes the gap between a second click and the re-render that disables the button.
  const running_now = useRef(false);

  const clearMessages = useCallback(() => {
    setError(null);
    setSuccess(null);
  }, []);

  const run = useCallback(
    async (name: string, action: () => Promise<string | void>, options: ScreenActionOptions = {}) => {
      if (running_now.current) return false;
      running_now.current = true;
      setRunning(name);
      if (!options.keepMessages) clearMessages();
      try {
        const done = await action();
        if (typeof done === "string") setSuccess(done);
        return true;
      } catch (failure) {
        setError(`${options.failureLead ?? ""}${error_text(failure)}`);
        return false;
      } finally {
        running_now.current = false;
        setRunning(null);
      }
    },
    [clearMessages],
  );

  const banners = (
    <>
      <AlertBanner message={error} reveal onDismiss={dismissible ? () => setError(null) : undefined} />
      <AlertBanner
        message={success}
        tone="success"
        reveal
        onDismiss={dismissible ? () => setSuccess(null) : undefined}
      />
    </>
  );

  return { running, busy: running !== null, error, success, setError, setSuccess, clearMessages, run, banners };
}
