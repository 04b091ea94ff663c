import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import { Navigate, useLocation, useNavigate } from "react-router";
import { TriangleAlertIcon } from "lucide-react";
import type { CandidateExamRow } from "@/foundation/candidate_exam_row";
import { useSession } from "@/foundation/session";
import { useSettings } from "@/foundation/settings/settings";
import { Button } from "@/kit/Button";
import { Card, CardContent } from "@/kit/Card";
import { CenteredScreen } from "@/kit/CenteredScreen";
import { ConfirmDialog } from "@/kit/ConfirmDialog";
import { is_hindi, LEGACY_HINDI_FONT_STACK } from "@/content/languages";
import { conduct_summary } from "@/typing/conduct/typing_conduct";
import { count_words } from "@/typing/conduct/edit_rules";
import { passage_marks } from "@/typing/passage_marks";
import { HindiKeyboardHint } from "@/typing/keyboards/HindiKeyboardHint";
import { passage_for_keyboard, types_unicode_hindi, UNICODE_HINDI_FONT_STACK } from "@/typing/unicode_hindi";
import type { CompletedPageState } from "@/exam/completed/completed_state";
import { ExamBanners } from "./ExamBanners";
import { ExamCompletedDialog } from "./ExamCompletedDialog";
import { ExamHeader } from "./ExamHeader";
import { ExamPassageCard } from "./ExamPassageCard";
import { ExamSessionLost } from "./ExamSessionLost";
import { exam_candidate } from "./exam_entry";
import { ExamTypingArea } from "./ExamTypingArea";
import { PausedCover } from "./PausedCover";
import { PauseNoticeBanner } from "./PauseNoticeBanner";
import { pause_limits_line } from "./pause_allowance";
import { useExamSession } from "./use_exam_session";
import { useRefuseClipboard } from "./use_refuse_clipboard";
import { useKeyPathWarmUp } from "./use_key_path_warm_up";
import { useCentreResultsWriter } from "@/foundation/centre/centre_results_writer";

/** The navigation state the candidate's home starts the exam with. */
export interface ExamPageState {
  candidate: CandidateExamRow;
}

/** One timed attempt of the signed-in candidate that the home sent here; anything else goes to the main menu. */
export function ExamPage() {
  const candidate = exam_candidate(useLocation().state, useSession().session);
  if (!candidate) return <Navigate to="/" replace />;
  return <ExamScreen candidate={candidate} />;
}

function ExamScreen({ candidate }: { candidate: CandidateExamRow }) {
  const exam = useExamSession(candidate);
  const { settings } = useSettings();
  const navigate = useNavigate();
  const [finish_open, set_finish_open] = useState(false);
  const typing_area = useRef<HTMLTextAreaElement>(null);
  const was_paused = useRef(false);
  const hindi = is_hindi(candidate.language);
  useRefuseClipboard();
  useCentreResultsWriter(!exam.preparing && exam.fatal === null && !exam.refused);

  useEffect(() => {
    if (was_paused.current && !exam.paused) typing_area.current?.focus();
    was_paused.current = exam.paused;
  }, [exam.paused]);

  const keyboard = exam.conduct.hindi_keyboard;
  const unicode_hindi = types_unicode_hindi(candidate.language, keyboard);
  const stored_paper = exam.setup?.question_paper?.content ?? "";
  const paper_content = useMemo(
    () => passage_for_keyboard(stored_paper, candidate.language, keyboard),
    [stored_paper, candidate.language, keyboard],
  );
  const passage_words = useMemo(() => count_words(paper_content), [paper_content]);
  // Blind typing shows its colours once the exam is over.
  const marks = passage_marks(exam.conduct.highlight_current_word, exam.conduct.colour_mistakes || exam.completed);
  const rules_line = conduct_summary(exam.conduct);
  const shown = !exam.preparing && exam.fatal === null && !exam.refused && !exam.lost;
  const hindi_font_family = unicode_hindi ? UNICODE_HINDI_FONT_STACK : LEGACY_HINDI_FONT_STACK;
  useKeyPathWarmUp(
    shown && !exam.completed
      ? {
          rawContent: paper_content,
          hindi,
          devlysStyle: { fontFamily: hindi_font_family, fontSize: settings.hindi_font_size },
          englishStyle: { fontSize: settings.english_font_size },
          marks,
        }
      : null,
  );
  const pause_line = pause_limits_line(exam.pause.rules);
  const { submit } = exam;
  const ask_to_finish = useCallback(() => set_finish_open(true), []);
  const finish_now = useCallback(() => {
    set_finish_open(false);
    submit();
  }, [submit]);

  function go_to_completed() {
    if (!exam.submitted) return;
    const state: CompletedPageState = { candidate, ...exam.submitted };
    navigate("/completed", { state });
  }

  if (exam.refused) return <Navigate to="/" replace />;
  if (exam.lost) return <ExamSessionLost candidate={candidate} typedText={exam.typed.get()} />;
  if (exam.preparing) {
    return (
      <CenteredScreen>
        <p className="text-muted-foreground">Preparing exam...</p>
      </CenteredScreen>
    );
  }
  if (exam.fatal !== null) {
    return (
      <CenteredScreen>
        <TriangleAlertIcon className="size-10 text-red-600" aria-hidden />
        <p role="alert">{exam.fatal}</p>
        <Button type="button" variant="outline" onClick={() => navigate("/candidate")}>
          Back
        </Button>
      </CenteredScreen>
    );
  }

  return (
    // The header stays in view whatever the window's height; below it the passage and the typing box share the
    // rest, and only that part scrolls when a large font or several notices need more room than there is.
    <div className="flex h-dvh flex-col overflow-hidden bg-neutral-100">
      <ExamHeader
        candidate={candidate}
        countdown={exam.countdown}
        totalSeconds={exam.totalSeconds}
        mode={exam.setup?.time_display_mode || "mmss"}
        paused={exam.paused}
        finishing={exam.finishing}
        canPause={exam.pause.rules.allowed}
        onTogglePause={exam.togglePause}
        onFinish={ask_to_finish}
      />
      <main className="mx-auto flex min-h-0 w-[90%] flex-1 flex-col gap-3 overflow-y-auto py-4 short:gap-2 short:py-2">
        <ExamBanners
          resumed={exam.resumed}
          autosaveFailing={exam.autosaveFailing}
          submitError={exam.submitError}
          finishing={exam.finishing}
          paused={exam.paused}
          onRetry={exam.retrySubmit}
        />
        <PauseNoticeBanner pause={exam.pause} />
        <PausedCover paused={exam.paused} rules={exam.pause.rules} history={exam.pause.history}>
          <ExamPassageCard
            content={paper_content}
            typed={exam.typed}
            hindi={hindi}
            hindiFontSize={settings.hindi_font_size}
            hindiFontFamily={unicode_hindi ? UNICODE_HINDI_FONT_STACK : undefined}
            englishFontSize={settings.english_font_size}
            marks={marks}
          />
          <Card className="flex-1 py-4 short:py-2">
            <CardContent className="flex flex-1 flex-col gap-2 px-4">
              {hindi && !unicode_hindi && (
                <p className="text-sm text-muted-foreground">
                  Type in Devlys 010 — the question above shows the Devanagari target.
                </p>
              )}
              {unicode_hindi && <HindiKeyboardHint keyboard={keyboard} />}
              {rules_line && (
                <p className="text-sm font-medium text-slate-700" data-testid="conduct-rules">
                  {rules_line}
                </p>
              )}
              {pause_line && <p className="text-sm text-slate-700">{pause_line}</p>}
              {/* Size containment keeps the box's relayout on every keystroke from laying out the passage again. */}
              <div className="relative min-h-[250px] flex-1 [contain:strict] short:min-h-[120px]">
                <ExamTypingArea
                  areaRef={typing_area}
                  typed={exam.typed}
                  hindi={hindi}
                  fontSize={hindi ? settings.hindi_font_size : settings.english_font_size}
                  disabled={exam.paused || exam.finishing}
                  onEdit={exam.edit}
                  conduct={exam.conduct}
                  passageWords={passage_words}
                />
              </div>
            </CardContent>
          </Card>
        </PausedCover>
      </main>
      <ConfirmDialog
        open={finish_open}
        onOpenChange={set_finish_open}
        title="Finish exam early?"
        description="This will submit your test now, even though time is remaining. This action cannot be undone."
        confirmLabel="Yes, Finish Now"
        destructive
        onConfirm={finish_now}
      />
      <ExamCompletedDialog open={exam.completed} candidateName={candidate.name_english} onOk={go_to_completed} />
    </div>
  );
}
