import { CenteredScreen } from "@/kit/CenteredScreen";
import { WorkingIcon } from "@/kit/WorkingIcon";

/** Shown while a screen's code is still on its way; in practice only when the program starts on that screen. */
export function ScreenLoading() {
  return (
    <CenteredScreen>
      <div className="flex items-center gap-3 text-muted-foreground" role="status">
        <WorkingIcon className="size-5" aria-hidden />
        <p className="text-lg">Loading…</p>
      </div>
    </CenteredScreen>
  );
}
