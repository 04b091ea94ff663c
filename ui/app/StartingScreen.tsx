import { CenteredScreen } from "@/kit/CenteredScreen";
import { WorkingIcon } from "@/kit/WorkingIcon";
import { PRODUCT_TITLE } from "@/platform/product";
import type { MigrationProgress } from "@/foundation/migrate_to_v13";

/**
 * Shown while the page opens its database; the first thing a user sees. The icon stands still: a spinner would take
 * its frames from the start-up work it stands for.
 */
export function StartingScreen({ progress }: { progress?: MigrationProgress }) {
  return (
    <CenteredScreen>
      <div className="flex items-center gap-3 text-muted-foreground">
        <WorkingIcon className="size-5" aria-hidden />
        <p className="text-lg">Starting {PRODUCT_TITLE}…</p>
      </div>
      {progress && (
        <p className="text-sm text-muted-foreground" role="status">
          {progress.label} {progress.done} of {progress.total}
        </p>
      )}
    </CenteredScreen>
  );
}
