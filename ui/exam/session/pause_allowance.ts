import type { PauseRules } from "@/setup/tests/pause_rules";
import { pause_time_left_ms, type PauseHistory } from "./exam_pause_log";

export const PAUSE_NOT_ALLOWED = "Pausing is not allowed in this test.";
export const PAUSE_TIME_USED_UP = "The pause time allowed in this test is used up, so the test has resumed.";

const plural = (count: number, noun: string) => `${count} ${noun}${count === 1 ? "" : "s"}`;

/** Why one more pause is refused, or null when it is allowed. */
export function pause_refusal(rules: PauseRules, history: PauseHistory): string | null {
  if (!rules.allowed) return PAUSE_NOT_ALLOWED;
  if (rules.max_count !== null && history.count >= rules.max_count) {
    return `You have used all ${plural(rules.max_count, "pause")} allowed in this test.`;
  }
  if (pause_time_left_ms(rules, history.pausedMs) <= 0) {
    return `You have used all ${plural(rules.max_minutes ?? 0, "minute")} of pause time allowed in this test.`;
  }
  return null;
}

/** What the candidate is told of the test's pause limits; null when pausing is free. */
export function pause_limits_line(rules: PauseRules): string | null {
  if (!rules.allowed) return PAUSE_NOT_ALLOWED;
  const limits = [
    rules.max_count === null ? null : `at most ${plural(rules.max_count, "pause")}`,
    rules.max_minutes === null ? null : `${plural(rules.max_minutes, "minute")} of pause time in all`,
  ].filter((part) => part !== null);
  return limits.length === 0 ? null : `Pausing: ${limits.join(", ")}.`;
}
