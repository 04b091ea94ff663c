import { DownloadIcon, RefreshCwIcon } from "lucide-react";
import { WorkingIcon } from "@/kit/WorkingIcon";
import { class_names } from "@/kit/class_names";
import { Button } from "@/kit/Button";
import { Card, CardContent, CardDescription, CardHeader, CardTitle } from "@/kit/Card";
import { useUpdateInstall } from "@/foundation/update/use_update_install";
import { is_update_pending, useUpdate, type UpdateState } from "@/foundation/update/update_state";

function update_card_text(update: UpdateState, installedVersion: string | null): string {
  if (is_update_pending(update.status)) {
    return `Version ${update.newVersion} is available (installed: ${installedVersion ?? "?"}).`;
  }
  switch (update.status) {
    case "checking":
      return "Checking for updates…";
    case "none":
      return `You have the latest version${installedVersion ? ` (${installedVersion})` : ""}.`;
    case "error":
      return update.error ?? "";
    default:
      return "Checks automatically when the computer is online.";
  }
}

export interface SoftwareUpdateCardProps {
  /** Only a logged-in admin skips the password; an unlocked screen does not count. */
  hasAdminSession: boolean;
  installedVersion: string | null;
}

/** The settings screen's view of the shared update state, with the way to check or install. */
export function SoftwareUpdateCard({ hasAdminSession, installedVersion }: SoftwareUpdateCardProps) {
  const update = useUpdate();
  const update_install = useUpdateInstall(!hasAdminSession);
  const pending = is_update_pending(update.status);
  const checking = update.status === "checking";
  const failed = update.status === "error";

  return (
    <Card className={class_names(pending && "border-blue-400")}>
      <CardHeader>
        <CardTitle>Software update</CardTitle>
        <CardDescription
          data-tone={failed ? "error" : undefined}
          className={class_names(pending && "text-blue-700", failed && "text-red-700")}
        >
          {update_card_text(update, installedVersion)}
        </CardDescription>
      </CardHeader>
      <CardContent>
        {pending ? (
          <Button type="button" onClick={update_install.start}>
            <DownloadIcon />
            Update now
          </Button>
        ) : (
          <Button type="button" variant="outline" disabled={checking} onClick={() => void update.checkNow()}>
            {checking ? <WorkingIcon /> : <RefreshCwIcon />}
            Check for updates
          </Button>
        )}
      </CardContent>
      {update_install.dialogs}
    </Card>
  );
}
