import type { SqlValue } from "@/platform/database";
import { is_hindi_keyboard, type HindiKeyboard } from "../keyboards/hindi_keyboards";

/** How far back a typist may delete: anywhere, only in the word being typed, or not at all. */
export type BackspaceMode = "allowed" | "current_word" | "none";

/** How a test is conducted; practice under a candidate's test follows the same rules. */
export interface TypingConduct {
  backspace_mode: BackspaceMode;
  /** The word being typed stands out in the passage. */
  highlight_current_word: boolean;
  /** Off is blind typing: the passage shows no right or wrong until the end. */
  colour_mistakes: boolean;
  /** Once the passage's words are all typed, the space bar and further text are refused. */
  lock_after_last_word: boolean;
  /** How Hindi is typed: the legacy font's own keys, or a built-in Unicode keyboard. */
  hindi_keyboard: HindiKeyboard;
  /** The chart of that keyboard may be opened before the exam starts (never during it). */
  keyboard_chart_before_exam: boolean;
}

/** What a test stored before these settings existed behaves like. */
export const DEFAULT_TYPING_CONDUCT: TypingConduct = {
  backspace_mode: "allowed",
  highlight_current_word: true,
  colour_mistakes: true,
  lock_after_last_word: false,
  hindi_keyboard: "legacy",
  keyboard_chart_before_exam: false,
};

export const BACKSPACE_MODE_CHOICES: ReadonlyArray<{ value: BackspaceMode; label: string }> = [
  { value: "allowed", label: "Allowed" },
  { value: "current_word", label: "Only within the current word" },
  { value: "none", label: "Not allowed" },
];

/** The stored columns of one test; a NULL column (a test from an earlier release) keeps today's behaviour. */
export interface TypingConductColumns {
  backspace_mode?: SqlValue;
  highlight_current_word?: SqlValue;
  colour_mistakes?: SqlValue;
  lock_after_last_word?: SqlValue;
  hindi_keyboard?: SqlValue;
  keyboard_chart_before_exam?: SqlValue;
}

function stored_flag(value: SqlValue | undefined, fallback: boolean): boolean {
  return value === null || value === undefined ? fallback : Number(value) !== 0;
}

function stored_mode(value: SqlValue | undefined): BackspaceMode {
  return BACKSPACE_MODE_CHOICES.some((choice) => choice.value === value)
    ? (value as BackspaceMode)
    : DEFAULT_TYPING_CONDUCT.backspace_mode;
}

export function conduct_from_columns(columns: TypingConductColumns): TypingConduct {
  return {
    backspace_mode: stored_mode(columns.backspace_mode),
    highlight_current_word: stored_flag(columns.highlight_current_word, DEFAULT_TYPING_CONDUCT.highlight_current_word),
    colour_mistakes: stored_flag(columns.colour_mistakes, DEFAULT_TYPING_CONDUCT.colour_mistakes),
    lock_after_last_word: stored_flag(columns.lock_after_last_word, DEFAULT_TYPING_CONDUCT.lock_after_last_word),
    hindi_keyboard: is_hindi_keyboard(columns.hindi_keyboard)
      ? columns.hindi_keyboard
      : DEFAULT_TYPING_CONDUCT.hindi_keyboard,
    keyboard_chart_before_exam: stored_flag(
      columns.keyboard_chart_before_exam,
      DEFAULT_TYPING_CONDUCT.keyboard_chart_before_exam,
    ),
  };
}

/** The column values in the order of `CONDUCT_COLUMN_NAMES`. */
export function conduct_column_values(conduct: TypingConduct): SqlValue[] {
  return [
    conduct.backspace_mode,
    conduct.highlight_current_word ? 1 : 0,
    conduct.colour_mistakes ? 1 : 0,
    conduct.lock_after_last_word ? 1 : 0,
    conduct.hindi_keyboard,
    conduct.keyboard_chart_before_exam ? 1 : 0,
  ];
}

export const CONDUCT_COLUMN_NAMES = [
  "backspace_mode",
  "highlight_current_word",
  "colour_mistakes",
  "lock_after_last_word",
  "hindi_keyboard",
  "keyboard_chart_before_exam",
] as const;

/** A short line that tells the typist which rules apply; empty when they are today's defaults. */
export function conduct_summary(conduct: TypingConduct): string {
  const parts: string[] = [];
  if (conduct.backspace_mode === "none") parts.push("Backspace is not allowed");
  if (conduct.backspace_mode === "current_word") parts.push("Backspace works only within the current word");
  if (!conduct.colour_mistakes) parts.push("mistakes are not coloured until the end");
  if (conduct.lock_after_last_word) parts.push("typing stops after the last word of the passage");
  if (parts.length === 0) return "";
  const text = parts.join("; ");
  return `${text.charAt(0).toUpperCase()}${text.slice(1)}.`;
}
