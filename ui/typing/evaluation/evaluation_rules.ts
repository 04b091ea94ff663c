import type { Language } from "@/content/languages";

/** Every kind of mistake an exam body names, in the order the evaluation sheet lists them. */
export const MISTAKE_KINDS = [
  "omission",
  "substitution",
  "addition",
  "spelling",
  "repetition",
  "incomplete",
  "spacing",
  "capitalisation",
  "punctuation",
  "transposition",
  "paragraph",
] as const;

export type MistakeKind = (typeof MISTAKE_KINDS)[number];

/** What the error percentage is taken over. */
export type ErrorBase = "words_typed" | "passage_words" | "passage_key_depressions" | "typed_characters";

/**
 * How the speed is found: "by_position" is the character-by-position score; "key_depressions" is key depressions
 * ÷ 5 per minute (with key depressions per hour beside it); "word_penalty" takes a number of words off the words typed
 * for every final mistake; "net_characters" drops every character of a wrong word.
 */
export type SpeedFormula = "by_position" | "key_depressions" | "word_penalty" | "net_characters";

/** How words typed are counted: whole typed words, or key depressions ÷ 5. */
export type WordsTypedMeasure = "typed_words" | "key_depressions";

/** Limits a result must meet to qualify; null leaves a limit out. */
export interface QualifyingLimits {
  min_speed_english: number | null;
  min_speed_hindi: number | null;
  max_error_percent: number | null;
  /** Mistakes allowed as a share of words typed, rounded up to the next half mistake. */
  allowed_mistakes_share: number | null;
}

export interface EvaluationRules {
  id: string;
  version: number;
  title: string;
  /** The notice or guideline followed, with its date; shown to the admin. */
  source: string;
  weights: Readonly<Record<MistakeKind, number>>;
  untyped_words_are_omissions: boolean;
  words_typed_measure: WordsTypedMeasure;
  error_base: ErrorBase;
  /** Share of words typed forgiven before the final count of mistakes. */
  forgiven_share: number;
  speed_formula: SpeedFormula;
  /** Words taken off for each final mistake under "word_penalty". */
  penalty_words_per_mistake: number;
  time_basis: "used" | "allotted";
  /** Decimals the figures are rounded to, halves going up. */
  decimals: number;
  /** Words typed below which a transcript is not evaluated; 0 evaluates everything. */
  minimum_words: Readonly<Record<Language, number>>;
  limits: QualifyingLimits;
}

export interface EvaluationContext {
  language: string;
  allotted_seconds: number;
  used_seconds: number;
}

export interface RuleMistake {
  kind: MistakeKind;
  weight: number;
  passage_text: string;
  typed_text: string;
  /** Where in the typed text the mistake sits (for an omission: where the word should have been). */
  typed_offset: number;
}

export interface RuleEvaluation {
  rules_id: string;
  rules_version: number;
  words_in_passage: number;
  words_typed: number;
  key_depressions: number;
  full_mistakes: number;
  half_mistakes: number;
  /** Weighted sum of the mistakes. */
  mistakes: number;
  forgiven: number;
  final_mistakes: number;
  /** Mistakes allowed by the limits, or null when the rule set allows no share. */
  allowed_mistakes: number | null;
  error_percent: number;
  gross_wpm: number;
  speed_wpm: number;
  kdph: number;
  evaluated: boolean;
  needs_review: boolean;
  /** null when the rule set sets no limit, or when the examiner must decide. */
  qualified: boolean | null;
  mistake_list: RuleMistake[];
}

export function has_limits(limits: QualifyingLimits): boolean {
  return (
    limits.min_speed_english !== null ||
    limits.min_speed_hindi !== null ||
    limits.max_error_percent !== null ||
    limits.allowed_mistakes_share !== null
  );
}
