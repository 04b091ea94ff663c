import { useCallback, useEffect, useRef, useState, type RefObject } from "react";
import { DEFAULT_PAUSE_RULES, read_pause_rules, type PauseRules } from "@/setup/tests/pause_rules";
import { update_session_progress, type ExamSessionKey } from "./exam_records";
import {
  begin_pause_statement,
  end_pause_statement,
  NO_PAUSES,
  pause_time_left_ms,
  settle_pause_history,
  type PauseHistory,
} from "./exam_pause_log";
import type { LiveAttempt } from "./live_attempt";
import { pause_refusal, PAUSE_TIME_USED_UP } from "./pause_allowance";

// How often a pause checks the test's allowance of pause time.
const ALLOWANCE_CHECK_MS = 1000;

export interface PauseNotice {
  tone: "caution" | "info";
  text: string;
}

export interface PauseControl {
  rules: PauseRules;
  paused: boolean;
  /** The pauses taken, the one running included, and the paused time of those ended. */
  history: PauseHistory;
  /** A refused pause, or a pause the test ended by itself. */
  notice: PauseNotice | null;
  /** Reads the test's rules and the attempt's earlier pauses; once per start or resume. */
  prepare(test_id: number, session: ExamSessionKey): Promise<void>;
  toggle(): void;
  dismissNotice(): void;
}

/**
 * Pause and resume under the test's rules: a refused pause says why, a pause that uses up the test's pause time
 * ends by itself, and every pause is logged with its start and end together with the session's status.
 */
export function usePauseControl(
  live: RefObject<LiveAttempt>,
  /** A pause or resume that could not be stored; the screen goes on either way. */
  onWriteFailure: (failure: unknown) => void,
): PauseControl {
  const [rules, set_rules] = useState<PauseRules>(DEFAULT_PAUSE_RULES);
  const [paused, set_paused] = useState(false);
  const [history, set_history] = useState<PauseHistory>(NO_PAUSES);
  const [notice, set_notice] = useState<PauseNotice | null>(null);
  const rules_now = useRef(DEFAULT_PAUSE_RULES);
  const history_now = useRef(NO_PAUSES);
  // When the running pause began, as stored.
  const paused_at = useRef("");
  const report = useRef(onWriteFailure);
  useEffect(() => {
    report.current = onWriteFailure;
  });

  const keep_history = useCallback((next: PauseHistory) => {
    history_now.current = next;
    set_history(next);
  }, []);

  const set_paused_now = useCallback(
    (next: boolean) => {
      live.current.paused = next;
      set_paused(next);
    },
    [live],
  );

  const prepare = useCallback(
    async (test_id: number, key: ExamSessionKey) => {
      const loaded = await read_pause_rules(test_id);
      rules_now.current = loaded;
      set_rules(loaded);
      keep_history(await settle_pause_history(key.id, loaded, new Date()));
    },
    [keep_history],
  );

  const store = useCallback(
    (status: "Paused" | "In Progress", at: string) => {
      const { session: key, remainingSeconds } = live.current;
      if (key === null) return;
      const log = status === "Paused" ? begin_pause_statement(key.id, at) : end_pause_statement(key.id, at);
      update_session_progress(key, remainingSeconds, status, [log]).catch((failure: unknown) =>
        report.current(failure),
      );
    },
    [live],
  );

  const resume = useCallback(
    (at: Date, by_itself: boolean) => {
      if (!live.current.paused) return;
      set_paused_now(false);
      const span = Math.max(0, at.getTime() - Date.parse(paused_at.current));
      keep_history({ ...history_now.current, pausedMs: history_now.current.pausedMs + span });
      set_notice(by_itself ? { tone: "info", text: PAUSE_TIME_USED_UP } : null);
      store("In Progress", at.toISOString());
    },
    [live, keep_history, set_paused_now, store],
  );

  const toggle = useCallback(() => {
    if (live.current.paused) {
      resume(new Date(), false);
      return;
    }
    const refusal = pause_refusal(rules_now.current, history_now.current);
    if (refusal !== null) {
      set_notice({ tone: "caution", text: refusal });
      return;
    }
    set_paused_now(true);
    set_notice(null);
    paused_at.current = new Date().toISOString();
    keep_history({ ...history_now.current, count: history_now.current.count + 1 });
    store("Paused", paused_at.current);
  }, [live, keep_history, resume, set_paused_now, store]);

  // The test resumes by itself where its pause time runs out; the log ends the pause at that very moment.
  useEffect(() => {
    if (!paused || rules.max_minutes === null) return;
    const check = setInterval(() => {
      // A submit under way, or done, ends the pause itself.
      if (live.current.submitting) return;
      const started = Date.parse(paused_at.current);
      const left = pause_time_left_ms(rules_now.current, history_now.current.pausedMs);
      if (Date.now() - started >= left) resume(new Date(started + left), true);
    }, ALLOWANCE_CHECK_MS);
    return () => clearInterval(check);
  }, [live, paused, rules.max_minutes, resume]);

  const dismissNotice = useCallback(() => set_notice(null), []);

  return { rules, paused, history, notice, prepare, toggle, dismissNotice };
}
