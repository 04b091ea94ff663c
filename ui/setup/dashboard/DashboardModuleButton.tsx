import type { LucideIcon } from "lucide-react";
import { ChevronRightIcon, CircleCheckIcon, CircleIcon } from "lucide-react";
import { Button } from "@/kit/Button";
import { class_names } from "@/kit/class_names";

export interface DashboardModuleButtonProps {
  title: string;
  description: string;
  Icon: LucideIcon;
  /** Done or pending; undefined draws no mark. */
  done?: boolean;
  disabled: boolean;
  onOpen: () => void;
}

/** One module of the admin dashboard: its icon badge, title, description, mark and a chevron. */
export function DashboardModuleButton({
  title,
  description,
  Icon,
  done,
  disabled,
  onOpen,
}: DashboardModuleButtonProps) {
  return (
    <Button
      type="button"
      variant="outline"
      disabled={disabled}
      onClick={onOpen}
      className="h-auto w-full justify-start gap-4 rounded-xl bg-card p-4 text-left whitespace-normal shadow-sm has-[>svg]:px-4"
    >
      <span
        data-done={done === true}
        className={class_names(
          "flex size-11 shrink-0 items-center justify-center rounded-full bg-muted text-muted-foreground",
          done && "bg-green-100 text-green-700",
        )}
      >
        <Icon className="size-5" aria-hidden />
      </span>
      <span className="flex min-w-0 flex-1 flex-col gap-0.5">
        <span className="text-base font-semibold">{title}</span>
        <span className="text-sm font-normal text-muted-foreground">{description}</span>
      </span>
      {done === true && (
        <span data-testid="module-mark" className="flex items-center gap-1.5 text-sm font-medium text-green-700">
          <CircleCheckIcon aria-hidden />
          Done
        </span>
      )}
      {done === false && (
        <span data-testid="module-mark" className="flex items-center gap-1.5 text-sm font-medium text-gray-400">
          <CircleIcon aria-hidden />
          Pending
        </span>
      )}
      <ChevronRightIcon className="text-muted-foreground" aria-hidden />
    </Button>
  );
}
