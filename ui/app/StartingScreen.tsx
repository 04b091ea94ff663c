import { LoaderCircleIcon } from "lucide-react";
import { CenteredScreen } from "@/kit/CenteredScreen";
import { PRODUCT_TITLE } from "@/platform/product";

/** Shown while the page opens its database; the first thing a user sees. */
export function StartingScreen() {
  return (
    <CenteredScreen>
      <div className="flex items-center gap-3 text-muted-foreground">
        <LoaderCircleIcon className="size-5 animate-spin" aria-hidden />
        <p className="text-lg">Starting {PRODUCT_TITLE}…</p>
      </div>
    </CenteredScreen>
  );
}
