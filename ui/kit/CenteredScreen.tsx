import type { ReactNode } from "react";

/** A whole-window screen on light grey with its content centred in a narrow column. */
export function CenteredScreen({ children }: { children: ReactNode }) {
  return (
    <div className="flex min-h-screen items-center justify-center bg-neutral-100 p-6">
      <div className="flex w-full max-w-md flex-col items-center gap-4 text-center">{children}</div>
    </div>
  );
}
