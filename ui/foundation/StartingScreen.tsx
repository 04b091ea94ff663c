import { PRODUCT_TITLE } from "./product";

/** Shown while the page opens its database; the first thing a user sees. */
export function StartingScreen() {
  return (
    <div className="flex min-h-screen items-center justify-center bg-gradient-to-br from-slate-50 to-slate-200">
      <p className="text-lg text-muted-foreground">Starting {PRODUCT_TITLE}…</p>
    </div>
  );
}
