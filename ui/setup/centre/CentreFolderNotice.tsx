import { FolderSyncIcon, RefreshCwIcon, TriangleAlertIcon } from "lucide-react";
import { AlertBanner } from "@/kit/AlertBanner";
import { Button } from "@/kit/Button";
import type { ScreenAction } from "@/kit/use_screen_action";
import { useCentreFolderActions } from "./use_centre_folder_actions";

/**
 * The centre folder's offers on the admin's dashboard: collect the seats' results, take a newer set-up, and a small
 * mark when the folder cannot be reached. Nothing when no folder is set.
 */
export function CentreFolderNotice({ action }: { action: ScreenAction }) {
  const folder = useCentreFolderActions(action);
  const { centre } = folder;
  if (centre.folder === null) return null;
  if (centre.unreachable !== null) {
    return (
      <p
        className="flex items-center gap-1.5 self-start rounded-md border border-amber-200 bg-amber-50 px-2 py-1 text-xs font-medium text-amber-800"
        title={centre.unreachable}
        data-testid="centre-folder-unreachable"
      >
        <TriangleAlertIcon className="size-3.5" aria-hidden />
        Centre folder unreachable
      </p>
    );
  }
  if (folder.resultsPacks === 0 && !folder.newerSetup) return null;
  return (
    <div className="flex flex-col gap-2">
      <AlertBanner message={folder.progress} tone="info" />
      <div className="flex flex-wrap items-center gap-2 rounded-xl border bg-card p-3 text-sm shadow-sm">
        <span className="flex-1 text-muted-foreground">
          {folder.newerSetup ? "A newer set-up is in the centre folder. " : ""}
          {folder.resultsPacks > 0
            ? `${folder.resultsPacks} results ${folder.resultsPacks === 1 ? "pack" : "packs"} from the seats.`
            : ""}
        </span>
        {folder.newerSetup && (
          <Button type="button" variant="outline" disabled={action.busy} onClick={() => void folder.updateSetup()}>
            <RefreshCwIcon />
            Update set-up
          </Button>
        )}
        {folder.resultsPacks > 0 && (
          <Button type="button" disabled={action.busy} onClick={() => void folder.collect()}>
            <FolderSyncIcon />
            Collect results
          </Button>
        )}
      </div>
    </div>
  );
}
