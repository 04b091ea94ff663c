import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import { ConfirmDialog } from "@/kit/ConfirmDialog";
import { PageShell } from "@/kit/PageShell";
import { useScreenAction } from "@/kit/use_screen_action";
import { error_text } from "@/platform/error_text";
import { useSession } from "@/foundation/session";
import { useSettings } from "@/foundation/settings/settings";
import { useCloseGuard } from "@/foundation/closing/use_close_guard";
import { is_hindi, LEGACY_HINDI_FONT_STACK } from "@/content/languages";
import type { PracticePassage } from "@/content/practice_passage";
import { delete_practice_passage, list_practice_passages, save_practice_result } from "./practice_data";
import { PassageEditorDialog } from "./PassageEditorDialog";
import { PassagesCard } from "./PassagesCard";
import { PracticeDoneView } from "./PracticeDoneView";
import { PracticeRunningView } from "./PracticeRunningView";
import { SessionCard } from "./SessionCard";
import type { FinishedAttempt } from "./use_practice_attempt";
import { PracticeEvaluation } from "./PracticeEvaluation";
import { STANDARD_RULES_ID } from "@/typing/evaluation/builtin_evaluation_rules";
import { useTestConduct } from "@/typing/conduct/use_test_conduct";
import type { HindiKeyboard } from "@/typing/keyboards/hindi_keyboards";
import { passage_for_keyboard, types_unicode_hindi, UNICODE_HINDI_FONT_STACK } from "@/typing/unicode_hindi";
import { SelectField } from "@/kit/SelectField";
import { EVALUATION_RULE_CHOICES } from "@/typing/evaluation/rule_choices";
import { HindiKeyboardField } from "@/typing/keyboards/HindiKeyboardField";

type Phase = "setup" | "running" | "done";

/** What an attempt runs on, fixed at its start. */
interface AttemptSetup {
  /** As typed: converted for a Unicode keyboard. */
  passage: PracticePassage;
  keyboard: HindiKeyboard;
}

interface EditorState {
  open: boolean;
  passage: PracticePassage | null;
}

/** Practice on the shared passages: choose a passage and a limit, type it, see and keep the score. */
export function PracticePage() {
  const { session } = useSession();
  const { settings } = useSettings();
  const candidate = session.role === "candidate" ? session.candidate : null;
  const typist_name = candidate ? candidate.name_english.trim() : "";
  const home = candidate ? "/candidate" : "/";
  // A candidate practises under the rules their test will be conducted with.
  const conduct = useTestConduct(candidate?.test_id ?? null);

  const [passages, set_passages] = useState<PracticePassage[]>([]);
  const [language, set_language] = useState(candidate?.language ?? "English");
  const [selection, set_selection] = useState<number | null>(null);
  const [time_limit, set_time_limit] = useState(() => settings.practice_default_minutes);
  const [rules_id, set_rules_id] = useState(STANDARD_RULES_ID);
  // Until chosen here, the keyboard of the candidate's test.
  const [keyboard_choice, set_keyboard] = useState<HindiKeyboard | null>(null);
  const keyboard = keyboard_choice ?? conduct.hindi_keyboard;
  const [editor, set_editor] = useState<EditorState>({ open: false, passage: null });
  // The target outlives the dialog's closing, so its text stays while it fades out.
  const [delete_target, set_delete_target] = useState<PracticePassage | null>(null);
  const [delete_open, set_delete_open] = useState(false);
  const [phase, set_phase] = useState<Phase>("setup");
  // A new attempt mounts a fresh running view, which holds the typed text and the clock.
  const [attempt_key, set_attempt_key] = useState(0);
  // The test's rules (and with them the keyboard) may arrive after Start; neither they nor the list change what a
  // running attempt is typed and scored against, or where its result is kept.
  const [attempt, set_attempt] = useState<AttemptSetup | null>(null);
  const [outcome, set_outcome] = useState<FinishedAttempt | null>(null);
  const passages_action = useScreenAction();
  const result_action = useScreenAction();
  const { setError: set_load_error } = passages_action;
  const { setError: set_save_error, clearMessages: clear_save_messages } = result_action;
  // A save that ends after the next attempt has begun must not touch that attempt's banner.
  const current_attempt = useRef(0);
  // The storing of a finished attempt; a close of the program waits for it.
  const pending_save = useRef<Promise<void> | null>(null);
  useCloseGuard(true, null, async () => {
    await pending_save.current;
  });

  // The selection always names a passage of the chosen language while there is one.
  const language_passages = useMemo(() => passages.filter((p) => p.language === language), [passages, language]);
  const selected = language_passages.find((p) => p.id === selection);
  if (!selected) {
    const first = language_passages[0]?.id ?? null;
    if (first !== selection) set_selection(first);
  }

  const load_passages = useCallback(async () => {
    try {
      set_passages(await list_practice_passages());
      set_load_error(null);
    } catch (failure) {
      set_load_error(`Could not load practice passages: ${error_text(failure)}`);
    }
  }, [set_load_error]);

  useEffect(() => {
    void load_passages();
  }, [load_passages]);

  const leave_attempt = useCallback(() => {
    current_attempt.current += 1;
    clear_save_messages();
    set_outcome(null);
  }, [clear_save_messages]);

  const start_on = useCallback(
    (setup: AttemptSetup) => {
      leave_attempt();
      set_attempt(setup);
      set_attempt_key((key) => key + 1);
      set_phase("running");
    },
    [leave_attempt],
  );

  const choose_another = () => {
    leave_attempt();
    set_attempt(null);
    set_phase("setup");
  };

  const finish = useCallback(
    ({ result, typed, elapsed }: FinishedAttempt, passage: PracticePassage) => {
      // Shown at once; storing it follows and nothing waits for it.
      set_outcome({ result, typed, elapsed });
      set_phase("done");
      const attempt_number = current_attempt.current;
      pending_save.current = save_practice_result({
        ...result,
        passage_id: passage.id,
        candidate_id: candidate?.id ?? null,
        passage_title: passage.title,
        language: passage.language,
        typist_name,
        duration_seconds: time_limit * 60,
        elapsed_seconds: elapsed,
      }).then(
        () => {
          if (attempt_number === current_attempt.current) set_save_error(null);
        },
        (failure: unknown) => {
          if (attempt_number === current_attempt.current) {
            set_save_error(`Result shown below but not saved to history: ${error_text(failure)}`);
          }
        },
      );
    },
    [candidate, typist_name, time_limit, set_save_error],
  );

  const shown_language = attempt?.passage.language ?? selected?.language ?? language;
  const shown_keyboard = attempt?.keyboard ?? keyboard;
  const hindi = is_hindi(shown_language);
  const unicode_hindi = types_unicode_hindi(shown_language, shown_keyboard);
  // A Unicode keyboard types against the passage converted to Unicode; the stored passage stays as it is.
  const typed_passage = useMemo(
    () => selected && { ...selected, content: passage_for_keyboard(selected.content, selected.language, keyboard) },
    [selected, keyboard],
  );
  const hindi_style = useMemo(
    () => ({
      fontFamily: unicode_hindi ? UNICODE_HINDI_FONT_STACK : LEGACY_HINDI_FONT_STACK,
      fontSize: settings.hindi_font_size,
    }),
    [unicode_hindi, settings.hindi_font_size],
  );
  const english_style = useMemo(() => ({ fontSize: settings.english_font_size }), [settings.english_font_size]);

  async function confirm_delete() {
    if (!delete_target) return;
    const deleted = await passages_action.run("delete", () => delete_practice_passage(delete_target.id), {
      failureLead: "Could not delete the passage: ",
    });
    if (deleted) await load_passages();
    set_delete_open(false);
  }

  const saved_in_editor = useCallback(
    async (id: number, saved_language: string) => {
      await load_passages();
      set_language(saved_language);
      set_selection(id);
    },
    [load_passages],
  );

  const ask_delete = useCallback((passage: PracticePassage) => {
    set_delete_target(passage);
    set_delete_open(true);
  }, []);

  const open_editor = useCallback((passage: PracticePassage | null) => set_editor({ open: true, passage }), []);

  if (phase === "running" && attempt) {
    return (
      <PracticeRunningView
        key={attempt_key}
        passage={attempt.passage}
        hindi={hindi}
        limitSeconds={time_limit * 60}
        hindiStyle={hindi_style}
        englishStyle={english_style}
        conduct={conduct}
        keyboard={attempt.keyboard}
        onFinish={finish}
        onRestart={() => start_on(attempt)}
      />
    );
  }

  if (phase === "done" && attempt && outcome) {
    return (
      <PracticeDoneView
        passageTitle={attempt.passage.title}
        elapsed={outcome.elapsed}
        typistName={typist_name}
        result={outcome.result}
        banners={result_action.banners}
        evaluation={
          <PracticeEvaluation
            rulesId={rules_id}
            passage={attempt.passage.content}
            typed={outcome.typed}
            language={attempt.passage.language}
            limitSeconds={time_limit * 60}
            elapsed={outcome.elapsed}
            textStyle={hindi ? hindi_style : undefined}
          />
        }
        onTryAgain={() => start_on(attempt)}
        onChooseAnother={choose_another}
        homeTo={home}
      />
    );
  }

  return (
    <PageShell
      title="Practice Typing"
      subtitle="Pick a passage and a time limit. Practice results are kept in Reports and never affect exam results."
      backTo={home}
    >
      {passages_action.banners}
      <div className="grid gap-6 lg:grid-cols-3">
        <PassagesCard
          language={language}
          passages={language_passages}
          selectedId={selected?.id ?? null}
          onLanguage={set_language}
          onSelect={set_selection}
          onAdd={() => open_editor(null)}
          onEdit={open_editor}
          onDelete={ask_delete}
        />
        <SessionCard
          timeLimit={time_limit}
          onTimeLimit={set_time_limit}
          selected={selected}
          onStart={() => typed_passage && start_on({ passage: typed_passage, keyboard })}
          extraFields={
            <>
              <SelectField
                label="Evaluation rules"
                value={rules_id}
                onValueChange={set_rules_id}
                choices={EVALUATION_RULE_CHOICES}
              />
              {hindi && <HindiKeyboardField value={keyboard} onChange={set_keyboard} />}
            </>
          }
        />
      </div>
      <PassageEditorDialog
        open={editor.open}
        onOpenChange={(open) => set_editor((now) => ({ ...now, open }))}
        passage={editor.passage}
        defaultLanguage={language}
        onSaved={saved_in_editor}
      />
      <ConfirmDialog
        open={delete_open}
        onOpenChange={set_delete_open}
        title="Delete this passage?"
        description={`"${delete_target?.title ?? ""}" will be removed from Practice.`}
        confirmLabel="Delete"
        destructive
        onConfirm={confirm_delete}
      />
    </PageShell>
  );
}
