import { AlertBanner } from "@/kit/AlertBanner";
import type { PauseControl } from "./use_pause_control";

/** A refused pause, or a pause the test ended by itself; it stays until dismissed or the next pause. */
export function PauseNoticeBanner({ pause }: { pause: PauseControl }) {
  const { notice, dismissNotice } = pause;
  return (
    <AlertBanner
      tone={notice?.tone}
      centered
      message={notice?.text ?? null}
      onDismiss={dismissNotice}
      className="font-medium"
    />
  );
}
