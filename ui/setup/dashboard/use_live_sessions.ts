import { useEffect, useRef, useState } from "react";
import { error_text } from "@/platform/error_text";
import { parse_live_sessions, read_live_sessions_text, type LiveSessionRow } from "./live_sessions";

/** The invigilator's view refreshes this often. */
export const LIVE_REFRESH_MS = 5000;

export interface LiveSessions {
  /** Null until the first look has answered. */
  rows: LiveSessionRow[] | null;
  error: string | null;
}

/**
 * The unfinished sessions, looked at every few seconds while the screen is open. A look that finds what the last one
 * found changes nothing on screen; a look is not started while the last one still runs.
 */
export function useLiveSessions(): LiveSessions {
  const [rows, set_rows] = useState<LiveSessionRow[] | null>(null);
  const [error, set_error] = useState<string | null>(null);
  const last_text = useRef<string | null>(null);

  useEffect(() => {
    let stopped = false;
    let looking = false;
    const look = async () => {
      if (looking) return;
      looking = true;
      try {
        const text = await read_live_sessions_text();
        if (stopped) return;
        set_error(null);
        if (text === last_text.current) return;
        last_text.current = text;
        set_rows(parse_live_sessions(text));
      } catch (failure) {
        if (!stopped) set_error(`Could not read the candidates taking the test: ${error_text(failure)}`);
      } finally {
        looking = false;
      }
    };
    void look();
    const timer = setInterval(() => void look(), LIVE_REFRESH_MS);
    return () => {
      stopped = true;
      clearInterval(timer);
    };
  }, []);

  return { rows, error };
}
