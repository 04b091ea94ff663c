import { FolderOpenIcon, XIcon } from "lucide-react";
import { Button } from "@/kit/Button";
import { Card, CardContent, CardDescription, CardHeader, CardTitle } from "@/kit/Card";
import { useScreenAction } from "@/kit/use_screen_action";
import { set_centre_folder } from "@/platform/centre_folder";
import { pick_folder } from "@/platform/open_file";
import { useCentreFolder } from "@/foundation/centre/use_centre_folder";

/** The centre folder: chosen with the folder dialog, shown with whether it can be reached now. */
export function CentreFolderCard() {
  const centre = useCentreFolder();
  const action = useScreenAction();
  const busy = action.busy || centre.loading;

  function choose() {
    void action.run(
      "choose",
      async () => {
        const chosen = await pick_folder("Choose the centre folder");
        if (chosen === null) return;
        await set_centre_folder(chosen);
        await centre.refresh();
        return `Centre folder set to ${chosen}`;
      },
      { failureLead: "Could not set the centre folder: " },
    );
  }

  function clear() {
    void action.run(
      "clear",
      async () => {
        await set_centre_folder(null);
        await centre.refresh();
        return "This PC no longer uses a centre folder.";
      },
      { failureLead: "Could not clear the centre folder: " },
    );
  }

  return (
    <Card>
      <CardHeader>
        <CardTitle>Centre folder</CardTitle>
        <CardDescription>
          A shared folder or USB stick through which this PC passes the set-up to the other PCs of the centre and their
          results back. Seats write their results there during the exam; the admin&apos;s PC collects them.
        </CardDescription>
      </CardHeader>
      <CardContent className="grid gap-4">
        {action.banners}
        <p className="text-sm" data-testid="centre-folder-path">
          {centre.folder === null ? (
            "No centre folder is set."
          ) : (
            <>
              Folder: <span className="font-mono break-all">{centre.folder}</span>
            </>
          )}
        </p>
        {centre.unreachable !== null && (
          <p className="text-sm text-amber-700">Centre folder unreachable: {centre.unreachable}</p>
        )}
        <div className="flex flex-wrap gap-2">
          <Button type="button" variant="outline" disabled={busy} onClick={choose}>
            <FolderOpenIcon />
            Choose folder
          </Button>
          {centre.folder !== null && (
            <Button type="button" variant="outline" disabled={busy} onClick={clear}>
              <XIcon />
              Stop using the folder
            </Button>
          )}
        </div>
      </CardContent>
    </Card>
  );
}
