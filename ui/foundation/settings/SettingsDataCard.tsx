import { DatabaseIcon, Trash2Icon } from "lucide-react";
import { WorkingIcon } from "@/kit/WorkingIcon";
import { Button } from "@/kit/Button";
import { Card, CardContent, CardDescription, CardHeader, CardTitle } from "@/kit/Card";

export interface SettingsDataCardProps {
  databasePath: string | null;
  backingUp: boolean;
  /** "Export results (Reports)" is for a logged-in admin only. */
  hasAdminSession: boolean;
  onBackup: () => void;
  onExportResults: () => void;
  onClearHistory: () => void;
}

export function SettingsDataCard({
  databasePath,
  backingUp,
  hasAdminSession,
  onBackup,
  onExportResults,
  onClearHistory,
}: SettingsDataCardProps) {
  return (
    <Card>
      <CardHeader>
        <CardTitle>Data</CardTitle>
        <CardDescription>
          All papers, tests, candidates and results are stored in one database file on this computer.
        </CardDescription>
      </CardHeader>
      <CardContent className="grid gap-4">
        {databasePath && (
          <p className="text-sm">
            Database: <span className="font-mono break-all">{databasePath}</span>
          </p>
        )}
        <div className="flex flex-wrap gap-2">
          <Button type="button" disabled={backingUp} onClick={onBackup}>
            {backingUp ? <WorkingIcon /> : <DatabaseIcon />}
            Back up database
          </Button>
          {hasAdminSession && (
            <Button type="button" variant="outline" onClick={onExportResults}>
              Export results (Reports)
            </Button>
          )}
          <Button type="button" variant="outline" className="text-red-700 hover:text-red-800" onClick={onClearHistory}>
            <Trash2Icon />
            Clear practice history
          </Button>
        </div>
        <p className="text-xs text-muted-foreground">
          Take a backup before and after each exam day. To restore, close the app and copy the backup file over the
          database file shown above.
        </p>
      </CardContent>
    </Card>
  );
}
