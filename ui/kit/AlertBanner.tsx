import { useEffect, useRef, type ReactNode } from "react";
import { CircleAlertIcon, CircleCheckIcon, InfoIcon, TriangleAlertIcon, XIcon, type LucideIcon } from "lucide-react";
import { class_names } from "./class_names";
import { Button } from "./Button";

/** error red, success green, info blue, warning orange, caution amber. */
export type AlertTone = "error" | "success" | "info" | "warning" | "caution";

export interface AlertBannerProps {
  message?: string | null;
  tone?: AlertTone;
  /** Replaces the tone's icon; null draws none. */
  icon?: LucideIcon | null;
  /** Centres the message, for notices that stand alone in a column. */
  centered?: boolean;
  /** A small control at the right end, such as a retry button. */
  action?: ReactNode;
  /** A small second line, broken anywhere to fit, such as the path of a saved file. */
  detail?: string | null;
  onDismiss?: () => void;
  /** Scrolls the box into view whenever its message appears or changes: the action may sit far below it. */
  reveal?: boolean;
  className?: string;
}

const TONE_LOOK: Record<AlertTone, { box: string; Icon: LucideIcon }> = {
  error: { box: "border-red-200 bg-red-50 text-red-800", Icon: CircleAlertIcon },
  success: { box: "border-green-200 bg-green-50 text-green-800", Icon: CircleCheckIcon },
  info: { box: "border-blue-200 bg-blue-50 text-blue-800", Icon: InfoIcon },
  warning: { box: "border-orange-200 bg-orange-50 text-orange-800", Icon: TriangleAlertIcon },
  caution: { box: "border-amber-200 bg-amber-50 text-amber-800", Icon: TriangleAlertIcon },
};

/** A screen's message box; an empty message draws nothing. */
export function AlertBanner({
  message,
  tone = "error",
  icon,
  centered = false,
  action,
  detail,
  onDismiss,
  reveal = false,
  className,
}: AlertBannerProps) {
  const box_ref = useRef<HTMLDivElement>(null);
  useEffect(() => {
    if (reveal && message) box_ref.current?.scrollIntoView({ block: "nearest" });
  }, [reveal, message]);
  if (!message) return null;
  const { box, Icon: tone_icon } = TONE_LOOK[tone];
  const Icon = icon === undefined ? tone_icon : icon;
  return (
    <div
      ref={box_ref}
      role="alert"
      data-tone={tone}
      className={class_names(
        "flex items-start gap-2 rounded-lg border px-3 py-2 text-sm",
        centered && "justify-center text-center",
        box,
        className,
      )}
    >
      {Icon && <Icon className="mt-0.5 size-4 shrink-0" aria-hidden />}
      <div className={class_names("min-w-0", !centered && "flex-1")}>
        <p className="break-words">{message}</p>
        {detail && <p className="mt-0.5 text-xs break-all opacity-90">{detail}</p>}
      </div>
      {action}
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
