import { get_database, type BatchStatement, type InsertIdOf, type SqlValue } from "@/platform/database";

/** Whether candidates may pause a test, and how often and how long in all (null: no limit). */
export interface PauseRules {
  allowed: boolean;
  max_count: number | null;
  max_minutes: number | null;
}

/** A test stored before these rules existed lets candidates pause freely, as before. */
export const DEFAULT_PAUSE_RULES: PauseRules = { allowed: true, max_count: null, max_minutes: null };

export const MAX_PAUSE_COUNT = 99;
export const MAX_PAUSE_MINUTES = 600;

export const PAUSE_COUNT_WRONG = `Maximum pauses must be a whole number from 1 to ${MAX_PAUSE_COUNT}, or blank for no limit.`;
export const PAUSE_MINUTES_WRONG = `Total paused minutes must be a whole number from 1 to ${MAX_PAUSE_MINUTES}, or blank for no limit.`;

export interface PauseRulesColumns {
  pause_allowed?: SqlValue;
  pause_max_count?: SqlValue;
  pause_max_minutes?: SqlValue;
}

/** A stored limit that is not a positive number (hand-edited, damaged) counts as no limit. */
function stored_limit(value: SqlValue | undefined): number | null {
  const limit = Number(value);
  return value === null || value === undefined || !Number.isInteger(limit) || limit < 1 ? null : limit;
}

export function pause_rules_from_columns(columns: PauseRulesColumns): PauseRules {
  const allowed =
    columns.pause_allowed === null || columns.pause_allowed === undefined || Number(columns.pause_allowed) !== 0;
  return {
    allowed,
    max_count: allowed ? stored_limit(columns.pause_max_count) : null,
    max_minutes: allowed ? stored_limit(columns.pause_max_minutes) : null,
  };
}

/** The statement that stores a test's pause rules, to run with the statements that write the test. */
export function pause_rules_statement(test_id: number | InsertIdOf, rules: PauseRules): BatchStatement {
  return {
    query: "UPDATE test_master SET pause_allowed = $1, pause_max_count = $2, pause_max_minutes = $3 WHERE id = $4",
    values: [
      rules.allowed ? 1 : 0,
      rules.allowed ? rules.max_count : null,
      rules.allowed ? rules.max_minutes : null,
      test_id,
    ],
  };
}

/** The rules of a test; one that no longer exists pauses under the defaults. */
export async function read_pause_rules(test_id: number): Promise<PauseRules> {
  const db = await get_database();
  const [row] = await db.select<PauseRulesColumns>(
    "SELECT pause_allowed, pause_max_count, pause_max_minutes FROM test_master WHERE id = $1",
    [test_id],
  );
  return row ? pause_rules_from_columns(row) : DEFAULT_PAUSE_RULES;
}

/** The pause rules as the test form holds them: the limits as typed, blank for none. */
export interface PauseRulesForm {
  allowed: boolean;
  maxCount: string;
  maxMinutes: string;
}

export const DEFAULT_PAUSE_FORM: PauseRulesForm = { allowed: true, maxCount: "", maxMinutes: "" };

export function pause_form_from_rules(rules: PauseRules): PauseRulesForm {
  return {
    allowed: rules.allowed,
    maxCount: rules.max_count === null ? "" : String(rules.max_count),
    maxMinutes: rules.max_minutes === null ? "" : String(rules.max_minutes),
  };
}

/** Blank is no limit; anything else must be a whole number in range, or the field is wrong (undefined). */
function read_limit(text: string, most: number): number | null | undefined {
  const trimmed = text.trim();
  if (trimmed === "") return null;
  if (!/^\d+$/.test(trimmed)) return undefined;
  const limit = Number(trimmed);
  return limit >= 1 && limit <= most ? limit : undefined;
}

/** The form's rules, or the message for the first wrong field; the limits are not read while pausing is off. */
export function check_pause_form(form: PauseRulesForm): { message: string } | { rules: PauseRules } {
  if (!form.allowed) return { rules: { allowed: false, max_count: null, max_minutes: null } };
  const max_count = read_limit(form.maxCount, MAX_PAUSE_COUNT);
  if (max_count === undefined) return { message: PAUSE_COUNT_WRONG };
  const max_minutes = read_limit(form.maxMinutes, MAX_PAUSE_MINUTES);
  if (max_minutes === undefined) return { message: PAUSE_MINUTES_WRONG };
  return { rules: { allowed: true, max_count, max_minutes } };
}
