import type { EvaluationContext, EvaluationRules, MistakeKind, RuleEvaluation, RuleMistake } from "./evaluation_rules";
import { align_for_evaluation, type AlignmentStep } from "./evaluation_alignment";
import { round_to, rule_figures } from "./rule_figures";
import { separator_before, text_words, type TextWord } from "./text_words";
import { is_punctuation_only, punctuation_set } from "./word_similarity";
import { is_hindi } from "@/content/languages";
import { compute_typing_result } from "../scorer";
import { has_unicode_devanagari, letter_count } from "../unicode_hindi";

const LINE_FEED = "\n";
const TAB = "\t";

interface Sides {
  passage: string;
  typed: string;
  passage_words: readonly TextWord[];
  typed_words: readonly TextWord[];
}

/**
 * The paragraph mistake in the whitespace before a word typed right after its neighbour: a line break left out or
 * put in, or a paragraph begun without the Tab key where the passage begins it with one.
 */
function separator_mistake(sides: Sides, p: number, t: number): Omit<RuleMistake, "weight"> | null {
  const passage_gap = separator_before(sides.passage, sides.passage_words[p]);
  const typed_gap = separator_before(sides.typed, sides.typed_words[t]);
  const passage_break = passage_gap.includes(LINE_FEED);
  const typed_break = typed_gap.includes(LINE_FEED);
  const at_start = p === 0 && t === 0;
  const indent_of = (gap: string) => gap.slice(gap.lastIndexOf(LINE_FEED) + 1);
  const wrong =
    (!at_start && passage_break !== typed_break) ||
    ((passage_break === typed_break || at_start) &&
      indent_of(passage_gap).includes(TAB) &&
      !indent_of(typed_gap).includes(TAB));
  if (!wrong) return null;
  return {
    kind: "paragraph",
    passage_text: passage_gap,
    typed_text: typed_gap,
    typed_offset: sides.typed_words[t].gap_start,
  };
}

/** Turns the alignment into the list of mistakes, each with the kind the exam bodies name. */
function list_mistakes(
  sides: Sides,
  steps: readonly AlignmentStep[],
  hindi: boolean,
  count_untyped: boolean,
): { mistakes: Omit<RuleMistake, "weight">[]; wrong_typed: Set<number> } {
  const { passage_words: pw, typed_words: tw } = sides;
  const punctuation = punctuation_set(hindi);
  const mistakes: Omit<RuleMistake, "weight">[] = [];
  const wrong_typed = new Set<number>();
  let next_typed = 0;
  let previous_took_both = true;
  const offset_here = () => (next_typed < tw.length ? tw[next_typed].gap_start : sides.typed.length);
  const add = (kind: MistakeKind, passage_text: string, typed_text: string, typed_offset: number) =>
    mistakes.push({ kind, passage_text, typed_text, typed_offset });

  for (const step of steps) {
    const takes_both = "p" in step && "t" in step;
    if (takes_both && previous_took_both) {
      const paragraph = separator_mistake(sides, step.p, step.t);
      if (paragraph) mistakes.push(paragraph);
    }
    previous_took_both = takes_both;
    switch (step.step) {
      case "pair":
        for (const kind of step.kinds) add(kind, pw[step.p].text, tw[step.t].text, tw[step.t].start);
        if (step.kinds.length > 0) wrong_typed.add(step.t);
        next_typed = step.t + 1;
        break;
      case "merge":
        add("spacing", `${pw[step.p].text} ${pw[step.p + 1].text}`, tw[step.t].text, tw[step.t].start);
        wrong_typed.add(step.t);
        next_typed = step.t + 1;
        break;
      case "split":
        add("spacing", pw[step.p].text, `${tw[step.t].text} ${tw[step.t + 1].text}`, tw[step.t].start);
        wrong_typed.add(step.t).add(step.t + 1);
        next_typed = step.t + 2;
        break;
      case "transpose":
        add(
          "transposition",
          `${pw[step.p].text} ${pw[step.p + 1].text}`,
          `${tw[step.t].text} ${tw[step.t + 1].text}`,
          tw[step.t].start,
        );
        wrong_typed.add(step.t).add(step.t + 1);
        next_typed = step.t + 2;
        break;
      case "omit":
      case "untyped": {
        const word = pw[step.p].text;
        const kind = is_punctuation_only(word, punctuation) ? "punctuation" : "omission";
        if (step.step === "omit" || count_untyped) add(kind, word, "", offset_here());
        break;
      }
      case "add": {
        const word = tw[step.t].text;
        const repeated = step.t > 0 && tw[step.t - 1].text === word;
        const kind = is_punctuation_only(word, punctuation) ? "punctuation" : repeated ? "repetition" : "addition";
        add(kind, "", word, tw[step.t].start);
        wrong_typed.add(step.t);
        next_typed = step.t + 1;
        break;
      }
    }
  }
  return { mistakes, wrong_typed };
}

/**
 * Evaluates typed text against the passage under one rule set: every mistake classified and weighted, then the
 * figures of the rule set's formulas. Pure and total: any texts and times give figures or "not evaluated".
 */
export function evaluate_by_rules(
  rules: EvaluationRules,
  passage: string,
  typed: string,
  context: EvaluationContext,
): RuleEvaluation {
  // Unicode Hindi is compared as Unicode text (its punctuation, no legacy codes); the Hindi limits still apply.
  const hindi = is_hindi(context.language) && !has_unicode_devanagari(passage) && !has_unicode_devanagari(typed);
  const sides: Sides = { passage, typed, passage_words: text_words(passage), typed_words: text_words(typed) };
  const steps = align_for_evaluation(sides.passage_words, sides.typed_words, hindi);
  const { mistakes, wrong_typed } = list_mistakes(sides, steps, hindi, rules.untyped_words_are_omissions);

  let full_mistakes = 0;
  let half_mistakes = 0;
  let weighted = 0;
  const mistake_list: RuleMistake[] = mistakes.map((mistake) => {
    const weight = rules.weights[mistake.kind];
    if (weight >= 1) full_mistakes++;
    else if (weight > 0) half_mistakes++;
    weighted += weight;
    return { ...mistake, weight };
  });
  let wrong_word_characters = 0;
  for (const t of wrong_typed) wrong_word_characters += letter_count(sides.typed_words[t].text);

  const figures = rule_figures(
    rules,
    {
      words_in_passage: sides.passage_words.length,
      passage_key_depressions: letter_count(passage),
      typed_word_count: sides.typed_words.length,
      key_depressions: letter_count(typed),
      full_mistakes,
      half_mistakes,
      mistakes: weighted,
      wrong_word_characters,
      correct_by_position: compute_typing_result(passage, typed, 1).correct_characters,
    },
    context,
  );

  return {
    rules_id: rules.id,
    rules_version: rules.version,
    words_in_passage: sides.passage_words.length,
    words_typed: figures.words_typed,
    key_depressions: letter_count(typed),
    full_mistakes,
    half_mistakes,
    mistakes: round_to(weighted, rules.decimals),
    forgiven: figures.forgiven,
    final_mistakes: figures.final_mistakes,
    allowed_mistakes: figures.allowed_mistakes,
    error_percent: figures.error_percent,
    gross_wpm: figures.gross_wpm,
    speed_wpm: figures.speed_wpm,
    kdph: figures.kdph,
    evaluated: figures.evaluated,
    needs_review: figures.needs_review,
    qualified: figures.qualified,
    mistake_list,
  };
}
