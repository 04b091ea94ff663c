import { memo } from "react";
import { CloudOffIcon, TriangleAlertIcon } from "lucide-react";
import { AlertBanner } from "@/kit/AlertBanner";
import { Button } from "@/kit/Button";

export interface ExamBannersProps {
  resumed: boolean;
  autosaveFailing: boolean;
  submitError: string | null;
  finishing: boolean;
  paused: boolean;
  onRetry(): void;
}

/** The exam's four notices, each shown only in its condition, in this order; keystrokes leave them alone. */
export const ExamBanners = memo(function ExamBanners({
  resumed,
  autosaveFailing,
  submitError,
  finishing,
  paused,
  onRetry,
}: ExamBannersProps) {
  return (
    <>
      <AlertBanner
        tone="info"
        icon={null}
        centered
        message={resumed ? "Resumed the previous attempt with the text and time that were saved." : null}
      />
      <AlertBanner
        tone="warning"
        icon={CloudOffIcon}
        centered
        message={
          autosaveFailing ? "Autosave is failing. Keep typing; the result is still saved when the exam finishes." : null
        }
      />
      <AlertBanner
        tone="error"
        icon={TriangleAlertIcon}
        message={submitError}
        action={
          <Button type="button" variant="outline" size="xs" disabled={finishing} onClick={onRetry}>
            Retry saving
          </Button>
        }
      />
      <AlertBanner
        tone="caution"
        icon={null}
        centered
        className="font-medium"
        message={paused ? "Exam paused. Click the play button to resume." : null}
      />
    </>
  );
});
