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
  /** The pause state as it is now, for timers and the close save. */
  pausedNow: RefObject<boolean>;
  /** The pauses taken, the one running included, and the paused time of those ended. */
  history: PauseHistory;
  /** A refused pause, or a pause the test ended by itself. */
  notice: PauseNotice | null;
  /** Reads the test's rules and the attempt's earlier pauses; once per start or resume. */
  prepare(test_id: number, session: ExamSessionKey): Promise<void>;
  toggle(): void;
  dismissNotice(): void;
}

export interface PauseControlOptions {
  /** Whether the exam runs (not preparing, not finished). */
  running: boolean;
  session(): ExamSessionKey | null;
  remainingSeconds(): number;
  /** A pause or resume that could not be stored; the screen goes on either way. */
  onWriteFailure(failure: unknown): void;
}

/**
 * Pause and resume under the test's rules: a refused pause says why, a pause that uses up the test's pause time
 * ends by itself, and every pause is logged with its start and end.
 */
export function usePauseControl({ running, session, remainingSeconds, onWriteFailure }: PauseControlOptions) {
  const [rules, set_rules] = useState<PauseRules>(DEFAULT_PAUSE_RULES);
  const [paused, set_paused] = useState(false);
  const [history, set_history] = useState<PauseHistory>(NO_PAUSES);
  const [notice, set_notice] = useState<PauseNotice | null>(null);
  const rules_now = useRef(DEFAULT_PAUSE_RULES);
  const history_now = useRef(NO_PAUSES);
  const paused_now = useRef(false);
  // When the running pause began, as stored.
  const paused_at = useRef("");
  const latest = useRef({ session, remainingSeconds, onWriteFailure });
  useEffect(() => {
    latest.current = { session, remainingSeconds, onWriteFailure };
  });

  const keep_history = useCallback((next: PauseHistory) => {
    history_now.current = next;
    set_history(next);
  }, []);

  const prepare = useCallback(
    async (test_id: number, key: ExamSessionKey) => {
      const loaded = await read_pause_rules(test_id);
      rules_now.current = loaded;
      set_rules(loaded);
      keep_history(await settle_pause_history(key.id, loaded, new Date()));
    },
    [keep_history],
  );

  const store = useCallback((status: "Paused" | "In Progress", at: string) => {
    const { session: current, remainingSeconds: left, onWriteFailure: report } = latest.current;
    const key = current();
    if (key === null) return;
    const log = status === "Paused" ? begin_pause_statement(key.id, at) : end_pause_statement(key.id, at);
    update_session_progress(key, left(), status, [log]).catch(report);
  }, []);

  const resume = useCallback(
    (at: Date, by_itself: boolean) => {
      if (!paused_now.current) return;
      paused_now.current = false;
      set_paused(false);
      const ended = at.toISOString();
      const span = Math.max(0, at.getTime() - Date.parse(paused_at.current));
      keep_history({ ...history_now.current, pausedMs: history_now.current.pausedMs + span });
      set_notice(by_itself ? { tone: "info", text: PAUSE_TIME_USED_UP } : null);
      store("In Progress", ended);
    },
    [keep_history, store],
  );

  const toggle = useCallback(() => {
    if (paused_now.current) {
      resume(new Date(), false);
      return;
    }
    const refusal = pause_refusal(rules_now.current, history_now.current);
    if (refusal !== null) {
      set_notice({ tone: "caution", text: refusal });
      return;
    }
    paused_now.current = true;
    set_paused(true);
    set_notice(null);
    paused_at.current = new Date().toISOString();
    keep_history({ ...history_now.current, count: history_now.current.count + 1 });
    store("Paused", paused_at.current);
  }, [keep_history, resume, store]);

  // The test resumes by itself where its pause time runs out; the log ends the pause at that very moment.
  useEffect(() => {
    if (!running || !paused || rules.max_minutes === null) return;
    const check = setInterval(() => {
      const started = Date.parse(paused_at.current);
      const left = pause_time_left_ms(rules_now.current, history_now.current.pausedMs);
      if (Date.now() - started >= left) resume(new Date(started + left), true);
    }, ALLOWANCE_CHECK_MS);
    return () => clearInterval(check);
  }, [running, paused, rules.max_minutes, resume]);

  const dismissNotice = useCallback(() => set_notice(null), []);

  return {
    rules,
    paused,
    pausedNow: paused_now,
    history,
    notice,
    prepare,
    toggle,
    dismissNotice,
  } satisfies PauseControl;
}
