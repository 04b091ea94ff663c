import { useEffect, useRef } from "react";
import { DownloadIcon } from "lucide-react";
import { WorkingIcon } from "@/kit/WorkingIcon";
import { AlertBanner } from "@/kit/AlertBanner";
import { Button } from "@/kit/Button";
import { Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle } from "@/kit/Dialog";
import { useUpdate, type UpdateState } from "./update_state";

export interface UpdateDialogProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
}

function progress_text({ status, progress }: UpdateState): string {
  if (status === "installing") return "Installing… the app will close and reopen.";
  return progress === null ? "Downloading…" : `Downloading ${progress}%`;
}

/** The dialog in which an update downloads and installs; it starts by itself unless a try has failed. */
export function UpdateDialog({ open, onOpenChange }: UpdateDialogProps) {
  const update = useUpdate();
  const busy = update.status === "downloading" || update.status === "installing";
  const was_open = useRef(false);

  // Opening starts the installation at once; after a failed try the old message stays and the user chooses.
  useEffect(() => {
    const opened = open && !was_open.current;
    was_open.current = open;
    if (opened && update.status === "available" && !update.error) void update.install();
  }, [open, update]);

  return (
    <Dialog open={open} onOpenChange={(next) => !busy && onOpenChange(next)}>
      <DialogContent className="sm:max-w-md" showCloseButton={!busy}>
        <DialogHeader>
          <DialogTitle className="flex items-center gap-2">
            <DownloadIcon className="size-4" aria-hidden />
            Update to version {update.newVersion}
          </DialogTitle>
          <DialogDescription>
            Installed: {update.currentVersion ?? "?"}. Your tests, candidates, results and settings are kept. The app
            restarts by itself when the update is installed.
          </DialogDescription>
        </DialogHeader>
        {update.notes && (
          <div className="max-h-40 overflow-y-auto text-xs whitespace-pre-wrap text-muted-foreground">
            {update.notes}
          </div>
        )}
        <AlertBanner message={update.error} />
        {busy && (
          <div className="grid gap-2">
            <div className="h-2 w-full overflow-hidden rounded-full bg-neutral-200">
              {update.progress === null ? (
                <div className="h-full w-full animate-pulse bg-blue-600" />
              ) : (
                <div className="h-full bg-blue-600 transition-[width]" style={{ width: `${update.progress}%` }} />
              )}
            </div>
            <p className="flex items-center gap-2 text-sm text-muted-foreground">
              <WorkingIcon className="size-4" aria-hidden />
              {progress_text(update)}
            </p>
          </div>
        )}
        {!busy && (
          <DialogFooter>
            <Button type="button" variant="outline" onClick={() => onOpenChange(false)}>
              Later
            </Button>
            {update.error && (
              <Button type="button" onClick={() => void update.install()}>
                Try again
              </Button>
            )}
          </DialogFooter>
        )}
      </DialogContent>
    </Dialog>
  );
}
