import { useCallback, useMemo, useRef, type CSSProperties } from "react";
import { Card, CardContent } from "@/kit/Card";
import { MONOSPACE_FONT_STACK } from "@/typing/languages";
import { PassageView, type PassageFontStyle } from "@/typing/PassageView";
import type { PracticePassage } from "@/typing/practice_passage";
import { compute_typing_result } from "@/typing/scorer";
import { PracticeControls } from "./PracticeControls";
import { PracticeStat } from "./PracticeStat";
import { PracticeTypingBox } from "./PracticeTypingBox";
import { usePracticeAttempt, type FinishedAttempt } from "./use_practice_attempt";

export interface PracticeRunningViewProps {
  passage: PracticePassage;
  hindi: boolean;
  /** 0 when there is no limit. */
  limitSeconds: number;
  hindiStyle: PassageFontStyle;
  englishStyle: PassageFontStyle;
  onFinish(finished: FinishedAttempt): void;
  onRestart(): void;
}

const NO_FIGURE = "—";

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
  onFinish,
  onRestart,
}: PracticeRunningViewProps) {
  const attempt = usePracticeAttempt(passage.content, limitSeconds, onFinish);
  const { typed, elapsed, started, paused, togglePause } = attempt;
  const box = useRef<HTMLTextAreaElement>(null);

  // One linear pass over the typed text; cheap next to the passage view.
  const live = useMemo(
    () => compute_typing_result(passage.content, typed, Math.max(elapsed, 1)),
    [passage.content, typed, elapsed],
  );
  const toggle_pause = useCallback(() => {
    togglePause();
    focus_soon(box.current);
  }, [togglePause]);

  const box_font: CSSProperties = hindi
    ? { fontFamily: hindiStyle.fontFamily, fontSize: hindiStyle.fontSize }
    : { fontFamily: MONOSPACE_FONT_STACK, fontSize: englishStyle.fontSize };

  return (
    <div className="flex min-h-screen flex-col bg-page-gradient">
      <header className="flex flex-wrap items-center justify-between gap-4 border-b bg-card px-6 py-2 shadow-sm">
        <div className="min-w-0">
          <div className="text-xs font-medium tracking-wider text-muted-foreground uppercase">Practice</div>
          <div className="truncate text-lg font-semibold">{passage.title}</div>
        </div>
        <div className="flex items-center gap-6">
          <PracticeStat label="Net WPM" value={started ? live.net_wpm.toFixed(0) : NO_FIGURE} />
          <PracticeStat label="Accuracy" value={started ? `${live.accuracy_percentage.toFixed(0)}%` : NO_FIGURE} />
          <PracticeControls
            limitSeconds={limitSeconds}
            elapsed={elapsed}
            started={started}
            paused={paused}
            onTogglePause={toggle_pause}
            onRestart={onRestart}
            onFinish={attempt.finish}
          />
        </div>
      </header>
      <main className="mx-auto flex w-full max-w-[90%] flex-1 flex-col gap-3 py-3">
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
            <PassageView
              rawContent={passage.content}
              typed={typed}
              hindi={hindi}
              devlysStyle={hindiStyle}
              englishStyle={englishStyle}
            />
          </CardContent>
        </Card>
        <Card className="flex-1 py-3">
          <CardContent className="flex flex-1 flex-col gap-2 px-4">
            {hindi && <p className="text-xs text-muted-foreground">Type in Devlys 010 (Kruti Dev layout).</p>}
            {/* Size containment stops the box's own relayout on every keystroke from reaching the flex
                columns above, which would otherwise lay out the whole passage again. */}
            <div className="relative min-h-[250px] flex-1 [contain:strict]">
              <PracticeTypingBox
                ref={box}
                value={typed}
                hindi={hindi}
                fontStyle={box_font}
                disabled={paused}
                onChange={attempt.change}
              />
            </div>
          </CardContent>
        </Card>
      </main>
    </div>
  );
}
