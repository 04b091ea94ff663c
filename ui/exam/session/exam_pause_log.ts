import { get_database, type BatchStatement } from "@/platform/database";
import type { PauseRules } from "@/setup/tests/pause_rules";

/** How often an attempt has been paused and for how long in all. */
export interface PauseHistory {
  count: number;
  pausedMs: number;
}

export const NO_PAUSES: PauseHistory = { count: 0, pausedMs: 0 };

/** Opens a pause of the session, unless one is open already: a session has at most one open pause. */
export function begin_pause_statement(session_id: number, at: string): BatchStatement {
  return {
    query:
      "INSERT INTO exam_pause (session_id, paused_at, resumed_at) SELECT $1, $2, NULL" +
      " WHERE NOT EXISTS (SELECT 1 FROM exam_pause WHERE session_id = $1 AND resumed_at IS NULL)",
    values: [session_id, at],
  };
}

/** Ends the session's open pause, if any, at the given time. */
export function end_pause_statement(session_id: number, at: string): BatchStatement {
  return {
    query: "UPDATE exam_pause SET resumed_at = $2 WHERE session_id = $1 AND resumed_at IS NULL",
    values: [session_id, at],
  };
}

/** The pause time a test still allows after `pausedMs` of pauses; unlimited without a limit. */
export function pause_time_left_ms(rules: PauseRules, pausedMs: number): number {
  if (rules.max_minutes === null) return Number.POSITIVE_INFINITY;
  return Math.max(0, rules.max_minutes * 60_000 - pausedMs);
}

function span_ms(from: string, to: string): number {
  const span = Date.parse(to) - Date.parse(from);
  return Number.isFinite(span) ? Math.max(0, span) : 0;
}

/**
 * The session's pauses so far. A pause still open (the program ended without a save while paused) is ended where
 * the test would have resumed by itself, or now when that is sooner: time the program was not running counts as
 * paused only within the test's allowance.
 */
export async function settle_pause_history(session_id: number, rules: PauseRules, now: Date): Promise<PauseHistory> {
  const db = await get_database();
  const rows = await db.select<{ id: number; paused_at: string; resumed_at: string | null }>(
    "SELECT id, paused_at, resumed_at FROM exam_pause WHERE session_id = $1 ORDER BY id",
    [session_id],
  );
  let pausedMs = 0;
  for (const row of rows) {
    if (row.resumed_at === null) {
      const started = Date.parse(row.paused_at);
      const until = Number.isFinite(started)
        ? Math.max(started, Math.min(now.getTime(), started + pause_time_left_ms(rules, pausedMs)))
        : now.getTime();
      const ended = new Date(until).toISOString();
      await db.execute("UPDATE exam_pause SET resumed_at = $1 WHERE id = $2 AND resumed_at IS NULL", [ended, row.id]);
      pausedMs += span_ms(row.paused_at, ended);
    } else {
      pausedMs += span_ms(row.paused_at, row.resumed_at);
    }
  }
  return { count: rows.length, pausedMs };
}
