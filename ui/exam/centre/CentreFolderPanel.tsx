import { useNavigate } from "react-router";
import { FolderSyncIcon, RefreshCwIcon, SettingsIcon, UploadIcon } from "lucide-react";
import { WorkingIcon } from "@/kit/WorkingIcon";
import { Button } from "@/kit/Button";
import { Card, CardContent, CardDescription, CardHeader, CardTitle } from "@/kit/Card";
import type { CentreFolderActions } from "@/setup/centre/use_centre_folder_actions";

export interface CentreFolderPanelProps {
  folder: CentreFolderActions;
  busy: boolean;
}

/** The centre folder's state and what can be done with it now. */
export function CentreFolderPanel({ folder, busy }: CentreFolderPanelProps) {
  const navigate = useNavigate();
  const { centre } = folder;
  return (
    <Card>
      <CardHeader>
        <CardTitle>Centre folder</CardTitle>
        <CardDescription>
          Seats write their results pack there during the exam; this PC collects them or takes the set-up from it.
        </CardDescription>
      </CardHeader>
      <CardContent className="grid gap-3">
        {centre.folder === null ? (
          <p className="text-sm">No centre folder is set. Choose one in Settings.</p>
        ) : (
          <>
            <p className="text-sm">
              Folder: <span className="font-mono break-all">{centre.folder}</span>
            </p>
            {centre.unreachable !== null ? (
              <p className="text-sm font-medium text-amber-700" data-testid="centre-folder-state">
                Centre folder unreachable: {centre.unreachable}
              </p>
            ) : (
              <p className="text-sm text-muted-foreground" data-testid="centre-folder-state">
                {centre.loading
                  ? "Reading the folder…"
                  : `${folder.resultsPacks} results ${folder.resultsPacks === 1 ? "pack" : "packs"} from other seats; ` +
                    (folder.newerSetup ? "a newer centre pack is there." : "no newer centre pack.")}
              </p>
            )}
          </>
        )}
        <div className="flex flex-wrap gap-2">
          {centre.folder !== null && (
            <>
              <Button type="button" disabled={busy || folder.resultsPacks === 0} onClick={() => void folder.collect()}>
                <FolderSyncIcon />
                Collect results
              </Button>
              <Button
                type="button"
                variant="outline"
                disabled={busy || !folder.newerSetup}
                onClick={() => void folder.updateSetup()}
              >
                <RefreshCwIcon />
                Update set-up
              </Button>
              <Button type="button" variant="outline" disabled={busy} onClick={() => void folder.publishSetup()}>
                <UploadIcon />
                Put centre pack in the folder
              </Button>
              <Button
                type="button"
                variant="ghost"
                title="Read the folder again"
                aria-label="Read the folder again"
                disabled={centre.loading}
                onClick={() => void centre.refresh()}
              >
                {centre.loading ? <WorkingIcon /> : <RefreshCwIcon />}
              </Button>
            </>
          )}
          <Button type="button" variant="outline" onClick={() => navigate("/settings")}>
            <SettingsIcon />
            Settings
          </Button>
        </div>
      </CardContent>
    </Card>
  );
}
