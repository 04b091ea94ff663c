import { CircleAlertIcon, CircleCheckIcon, XIcon } from "lucide-react";
import { class_names } from "./class_names";
import { Button } from "./Button";

export type AlertTone = "error" | "success";

export interface AlertBannerProps {
  message?: string | null;
  tone?: AlertTone;
  onDismiss?: () => void;
  className?: string;
}

const TONE_LOOK: Record<AlertTone, { box: string; Icon: typeof CircleAlertIcon }> = {
  error: { box: "border-red-200 bg-red-50 text-red-800", Icon: CircleAlertIcon },
  success: { box: "border-green-200 bg-green-50 text-green-800", Icon: CircleCheckIcon },
};

/** The red or green message box of a screen; an empty message draws nothing. */
export function AlertBanner({ message, tone = "error", onDismiss, className }: AlertBannerProps) {
  if (!message) return null;
  const { box, Icon } = TONE_LOOK[tone];
  return (
    <div
      role="alert"
      data-tone={tone}
      className={class_names("flex items-start gap-2 rounded-lg border px-3 py-2 text-sm", box, className)}
    >
      <Icon className="mt-0.5 size-4 shrink-0" aria-hidden />
      <p className="min-w-0 flex-1 break-words">{message}</p>
      {onDismiss && (
        <Button
          type="button"
          variant="ghost"
          size="icon-xs"
          className="-mr-1 text-current hover:bg-black/5 hover:text-current"
          onClick={onDismiss}
        >
          <XIcon />
          <span className="sr-only">Dismiss</span>
        </Button>
      )}
    </div>
  );
}
