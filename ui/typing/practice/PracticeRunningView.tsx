import { useCallback, useMemo, useRef, type CSSProperties } from "react";
import { Card, CardContent } from "@/kit/Card";
import { MONOSPACE_FONT_STACK } from "@/content/languages";
import type { PassageFontStyle } from "@/typing/PassageView";
import { PassageViewAfterPaint } from "@/typing/PassageViewAfterPaint";
import { passage_marks } from "@/typing/passage_marks";
import { count_words } from "@/typing/conduct/edit_rules";
import { conduct_summary, type TypingConduct } from "@/typing/conduct/typing_conduct";
import type { PracticePassage } from "@/content/practice_passage";
import type { HindiKeyboard } from "@/typing/keyboards/hindi_keyboards";
import { HindiKeyboardHint } from "@/typing/keyboards/HindiKeyboardHint";
import { KeyboardChartToggle } from "@/typing/keyboards/KeyboardChartToggle";
import { PracticeControls } from "./PracticeControls";
import { PracticeLiveFigures } from "./PracticeLiveFigures";
import { PracticeTypingArea } from "./PracticeTypingArea";
import { usePracticeAttempt, type FinishedAttempt } from "./use_practice_attempt";

export interface PracticeRunningViewProps {
  passage: PracticePassage;
  hindi: boolean;
  /** 0 when there is no limit. */
  limitSeconds: number;
  hindiStyle: PassageFontStyle;
  englishStyle: PassageFontStyle;
  conduct: TypingConduct;
  /** How a Hindi passage is typed; a Unicode keyboard types from key events into a passage already in Unicode. */
  keyboard?: HindiKeyboard;
  /** With the passage the attempt was typed against. */
  onFinish(finished: FinishedAttempt, passage: PracticePassage): void;
  onRestart(): void;
}

/** Puts the focus in the box once the current event has been handled and the box drawn. */
function focus_soon(box: HTMLTextAreaElement | null) {
  setTimeout(() => box?.focus(), 0);
}

/** The passage being typed: live figures and the clock in the header, the passage, the typing box. */
export function PracticeRunningView({
  passage,
  hindi,
  limitSeconds,
  hindiStyle,
  englishStyle,
  conduct,
  keyboard = "legacy",
  onFinish,
  onRestart,
}: PracticeRunningViewProps) {
  const attempt = usePracticeAttempt(passage.content, limitSeconds, (finished) => onFinish(finished, passage));
  const { typed, clock, started, paused, togglePause, change } = attempt;
  const box = useRef<HTMLTextAreaElement>(null);
  const passage_words = useMemo(() => count_words(passage.content), [passage.content]);
  const unicode = hindi && keyboard !== "legacy";
  const marks = passage_marks(conduct.highlight_current_word, conduct.colour_mistakes);
  const rules_line = conduct_summary(conduct);

  const toggle_pause = useCallback(() => {
    togglePause();
    focus_soon(box.current);
  }, [togglePause]);

  const box_font: CSSProperties = hindi
    ? { fontFamily: hindiStyle.fontFamily, fontSize: hindiStyle.fontSize }
    : { fontFamily: MONOSPACE_FONT_STACK, fontSize: englishStyle.fontSize, fontVariantLigatures: "none" };

  return (
    // The header stays in view whatever the window's height; the passage and the typing box share the rest.
    <div className="flex h-dvh flex-col overflow-hidden bg-page-gradient">
      <header className="flex shrink-0 flex-wrap items-center justify-between gap-4 border-b bg-card px-6 py-2 shadow-sm">
        <div className="min-w-0">
          <div className="text-xs font-medium tracking-wider text-muted-foreground uppercase">Practice</div>
          <div className="truncate text-lg font-semibold">{passage.title}</div>
        </div>
        <div className="flex items-center gap-6">
          <PracticeLiveFigures passage={passage.content} typed={typed} clock={clock} started={started} />
          <PracticeControls
            limitSeconds={limitSeconds}
            clock={clock}
            started={started}
            paused={paused}
            onTogglePause={toggle_pause}
            onRestart={onRestart}
            onFinish={attempt.finish}
          />
        </div>
      </header>
      <main className="mx-auto flex min-h-0 w-full max-w-[90%] flex-1 flex-col gap-3 overflow-y-auto py-3 short:gap-2 short:py-2">
        {!started && (
          <p className="rounded-lg border border-blue-200 bg-blue-50 px-3 py-1.5 text-sm text-blue-800">
            The clock starts when you type the first letter.
          </p>
        )}
        {paused && (
          <p className="rounded-lg border border-amber-200 bg-amber-50 px-3 py-1.5 text-sm text-amber-800">
            Paused. Click the play button to continue.
          </p>
        )}
        <Card className="py-3">
          <CardContent className="px-4">
            <PassageViewAfterPaint
              rawContent={passage.content}
              typed={typed}
              hindi={hindi}
              devlysStyle={hindiStyle}
              englishStyle={englishStyle}
              marks={marks}
            />
          </CardContent>
        </Card>
        <Card className="flex-1 py-3 short:py-2">
          <CardContent className="flex flex-1 flex-col gap-2 px-4">
            {hindi && !unicode && (
              <p className="text-xs text-muted-foreground">Type in Devlys 010 (Kruti Dev layout).</p>
            )}
            {unicode && (
              <>
                <HindiKeyboardHint keyboard={keyboard} />
                <KeyboardChartToggle keyboard={keyboard} />
              </>
            )}
            {rules_line && (
              <p className="text-xs font-medium text-slate-700" data-testid="conduct-rules">
                Your test&apos;s rules: {rules_line}
              </p>
            )}
            {/* Size containment stops the box's own relayout on every keystroke from reaching the flex
                columns above, which would otherwise lay out the whole passage again. */}
            <div className="relative min-h-[250px] flex-1 [contain:strict] short:min-h-[120px]">
              <PracticeTypingArea
                boxRef={box}
                typed={typed}
                onText={change}
                conduct={conduct}
                passageWords={passage_words}
                legacyHindi={hindi && !unicode}
                keyboard={unicode ? keyboard : "legacy"}
                fontStyle={box_font}
                disabled={paused}
              />
            </div>
          </CardContent>
        </Card>
      </main>
    </div>
  );
}
