import type { ReactNode } from "react";
import { useNavigate } from "react-router";
import { ArrowLeftIcon, LogOutIcon } from "lucide-react";
import { Button } from "./Button";
import { LOGOUT_STATE } from "@/platform/navigation_state";

export type PageBackdrop = "gradient" | "slate";

const BACKDROP_CLASSES: Readonly<Record<PageBackdrop, string>> = {
  gradient: "bg-page-gradient",
  slate: "bg-slate-50",
};

export interface PageShellProps {
  title: string;
  subtitle?: string;
  backTo?: string;
  backLabel?: string;
  showLogout?: boolean;
  actions?: ReactNode;
  /** Largest width of the page column, as a CSS length. */
  width?: string;
  /** The page behind the column: the common grey gradient, or the light slate of the admin's candidate screens. */
  backdrop?: PageBackdrop;
  children?: ReactNode;
}

/** The common page frame: backdrop, a centred column, back and log-out buttons, the heading. */
export function PageShell({
  title,
  subtitle,
  backTo,
  backLabel = "Back",
  showLogout = false,
  actions,
  width = "64rem",
  backdrop = "gradient",
  children,
}: PageShellProps) {
  const navigate = useNavigate();
  const has_top_row = backTo !== undefined || showLogout;

  return (
    <div data-slot="page" className={`min-h-screen ${BACKDROP_CLASSES[backdrop]} px-4 py-8`}>
      <div className="mx-auto flex w-full flex-col gap-6" style={{ maxWidth: width }}>
        {has_top_row && (
          <div className="flex items-center justify-between gap-2">
            {backTo !== undefined ? (
              <Button type="button" variant="outline" onClick={() => navigate(backTo)}>
                <ArrowLeftIcon />
                {backLabel}
              </Button>
            ) : (
              <span />
            )}
            {showLogout && (
              <Button
                type="button"
                variant="ghost"
                onClick={() => navigate("/", { replace: true, state: LOGOUT_STATE })}
              >
                <LogOutIcon />
                Log out
              </Button>
            )}
          </div>
        )}
        <div className="flex flex-wrap items-start justify-between gap-4">
          <div className="min-w-64 flex-1 basis-0">
            <h1 className="text-2xl font-bold tracking-tight">{title}</h1>
            {subtitle && <p className="mt-1 text-muted-foreground">{subtitle}</p>}
          </div>
          {actions && <div className="flex flex-wrap items-center gap-2">{actions}</div>}
        </div>
        {children}
      </div>
    </div>
  );
}
