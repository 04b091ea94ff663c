import type { EvaluationContext, EvaluationRules } from "./evaluation_rules";
import { has_limits } from "./evaluation_rules";
import { is_hindi } from "@/content/languages";

/** The counts an evaluation is figured from. */
export interface EvaluationTally {
  words_in_passage: number;
  passage_key_depressions: number;
  typed_word_count: number;
  key_depressions: number;
  full_mistakes: number;
  half_mistakes: number;
  /** Weighted sum of the mistakes. */
  mistakes: number;
  /** Characters of the typed words that hold a mistake. */
  wrong_word_characters: number;
  /** Typed characters equal to the passage character at the same position. */
  correct_by_position: number;
}

export interface RuleFigures {
  words_typed: number;
  forgiven: number;
  final_mistakes: number;
  allowed_mistakes: number | null;
  error_percent: number;
  gross_wpm: number;
  speed_wpm: number;
  kdph: number;
  evaluated: boolean;
  needs_review: boolean;
  qualified: boolean | null;
}

const CHARACTERS_PER_WORD = 5;

/** Rounds on the scaled double with halves going up, as the character score rounds. */
export function round_to(x: number, decimals: number): number {
  const scale = 10 ** decimals;
  return Math.round(x * scale) / scale;
}

/**
 * A share of mistakes in half steps: a fraction of .01–.49 becomes .5, .51–.99 a whole one; exactly .50 cannot be
 * decided by rule and is left to the examiner.
 */
export function allowance_in_half_steps(exact: number): { allowed: number; needs_review: boolean } {
  const hundredths = Math.round(exact * 100);
  const whole = Math.floor(hundredths / 100);
  const fraction = hundredths - whole * 100;
  if (fraction === 0) return { allowed: whole, needs_review: false };
  if (fraction === 50) return { allowed: whole + 0.5, needs_review: true };
  return { allowed: fraction < 50 ? whole + 0.5 : whole + 1, needs_review: false };
}

function minutes_of(rules: EvaluationRules, context: EvaluationContext): number {
  const allotted = Number.isFinite(context.allotted_seconds) ? context.allotted_seconds : 0;
  const used = Number.isFinite(context.used_seconds) ? context.used_seconds : 0;
  // With no time allotted (practice without a limit) the time used is all there is.
  const seconds = rules.time_basis === "allotted" && allotted > 0 ? allotted : used;
  return Math.max(1, seconds) / 60;
}

export function rule_figures(rules: EvaluationRules, tally: EvaluationTally, context: EvaluationContext): RuleFigures {
  const hindi = is_hindi(context.language);
  const decimals = rules.decimals;
  const minutes = minutes_of(rules, context);
  const words_typed =
    rules.words_typed_measure === "typed_words" ? tally.typed_word_count : tally.key_depressions / CHARACTERS_PER_WORD;
  const forgiven = rules.forgiven_share * words_typed;
  const final_mistakes = Math.max(0, tally.mistakes - forgiven);

  let error_percent: number;
  if (rules.error_base === "typed_characters") {
    const total = tally.key_depressions;
    error_percent = total > 0 ? ((total - tally.correct_by_position) / total) * 100 : 0;
  } else {
    const base =
      rules.error_base === "words_typed"
        ? words_typed
        : rules.error_base === "passage_words"
          ? tally.words_in_passage
          : tally.passage_key_depressions / CHARACTERS_PER_WORD;
    error_percent = base > 0 ? (final_mistakes * 100) / base : 0;
  }

  const gross_wpm = tally.key_depressions / CHARACTERS_PER_WORD / minutes;
  let speed_wpm: number;
  switch (rules.speed_formula) {
    case "by_position":
      speed_wpm = tally.correct_by_position / CHARACTERS_PER_WORD / minutes;
      break;
    case "key_depressions":
      speed_wpm = gross_wpm;
      break;
    case "word_penalty":
      speed_wpm = (words_typed - rules.penalty_words_per_mistake * final_mistakes) / minutes;
      break;
    case "net_characters":
      speed_wpm = (tally.key_depressions - tally.wrong_word_characters) / CHARACTERS_PER_WORD / minutes;
      break;
  }
  speed_wpm = Math.max(0, speed_wpm);

  const limits = rules.limits;
  const allowance =
    limits.allowed_mistakes_share === null
      ? null
      : allowance_in_half_steps(limits.allowed_mistakes_share * words_typed);
  const evaluated = words_typed >= (hindi ? rules.minimum_words.Hindi : rules.minimum_words.English);
  const needs_review = evaluated && allowance !== null && allowance.needs_review;

  const rounded_speed = round_to(speed_wpm, decimals);
  const rounded_error = round_to(error_percent, decimals);
  let qualified: boolean | null = null;
  if (has_limits(limits)) {
    const min_speed = hindi ? limits.min_speed_hindi : limits.min_speed_english;
    const meets = (allowed: number | null) =>
      (min_speed === null || rounded_speed >= min_speed) &&
      (limits.max_error_percent === null || rounded_error <= limits.max_error_percent) &&
      (allowed === null || final_mistakes <= allowed);
    if (!evaluated) qualified = false;
    else if (allowance === null) qualified = meets(null);
    else {
      // An undecided half step is the examiner's: only when both readings agree is the outcome certain.
      const strict = meets(allowance.allowed);
      qualified = !allowance.needs_review || strict === meets(allowance.allowed + 0.5) ? strict : null;
    }
  }

  return {
    words_typed: round_to(words_typed, decimals),
    forgiven: round_to(forgiven, decimals),
    final_mistakes: round_to(final_mistakes, decimals),
    allowed_mistakes: allowance === null ? null : allowance.allowed,
    error_percent: rounded_error,
    gross_wpm: round_to(gross_wpm, decimals),
    speed_wpm: rounded_speed,
    kdph: round_to(tally.key_depressions * (60 / minutes), decimals),
    evaluated,
    needs_review,
    qualified,
  };
}
