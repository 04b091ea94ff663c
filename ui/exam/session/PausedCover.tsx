import { useEffect, useState, type ReactNode } from "react";
import { PauseIcon } from "lucide-react";
import { class_names } from "@/kit/class_names";
import { format_mm_ss } from "@/typing/time_format";
import type { PauseRules } from "@/setup/tests/pause_rules";
import { pause_time_left_ms, type PauseHistory } from "./exam_pause_log";

export interface PausedCoverProps {
  paused: boolean;
  rules: PauseRules;
  history: PauseHistory;
  /** The passage and the typing box: kept in place while paused, but not drawn. */
  children: ReactNode;
}

/** The pause time left, counting down each second while the pause lasts. */
function PauseTimeLeft({ rules, history }: { rules: PauseRules; history: PauseHistory }) {
  const [began] = useState(() => Date.now());
  const [now, set_now] = useState(began);
  useEffect(() => {
    const tick = setInterval(() => set_now(Date.now()), 1000);
    return () => clearInterval(tick);
  }, []);
  const left_ms = pause_time_left_ms(rules, history.pausedMs + (now - began));
  return <p className="text-sm text-muted-foreground">Pause time left: {format_mm_ss(Math.ceil(left_ms / 1000))}</p>;
}

/**
 * While paused, the passage and the typing box are hidden (not drawn, not readable, not selectable) behind a notice;
 * they stay mounted, so resuming shows them again at once, as they were.
 */
export function PausedCover({ paused, rules, history, children }: PausedCoverProps) {
  return (
    <div className="relative flex flex-1 flex-col">
      <div
        className={class_names("flex flex-1 flex-col gap-3 short:gap-2", paused && "invisible")}
        aria-hidden={paused || undefined}
      >
        {children}
      </div>
      {paused && (
        <div
          data-testid="paused-cover"
          className="absolute inset-0 flex flex-col items-center justify-center gap-2 rounded-xl border bg-background p-6 text-center"
        >
          <PauseIcon className="size-10 text-amber-600" aria-hidden />
          <p className="font-medium">The passage and your typing are hidden while the exam is paused.</p>
          {rules.max_count !== null && (
            <p className="text-sm text-muted-foreground">
              Pause {history.count} of {rules.max_count}
            </p>
          )}
          {rules.max_minutes !== null && <PauseTimeLeft rules={rules} history={history} />}
        </div>
      )}
    </div>
  );
}
