import { DownloadIcon, UploadIcon, type LucideIcon } from "lucide-react";
import { Button } from "@/kit/Button";
import { Card, CardContent, CardDescription, CardHeader, CardTitle } from "@/kit/Card";

export type PackAction = "export-centre" | "import-centre" | "export-results" | "import-results";

interface PackActionRow {
  action: PackAction;
  label: string;
  description: string;
  Icon: LucideIcon;
}

const ACTIONS: readonly PackActionRow[] = [
  {
    action: "export-centre",
    label: "Export centre pack",
    description: "Tests, batches, invigilators, papers, candidates and assignments, for the seats.",
    Icon: DownloadIcon,
  },
  {
    action: "import-centre",
    label: "Import centre pack",
    description: "The set-up from the admin's PC.",
    Icon: UploadIcon,
  },
  {
    action: "export-results",
    label: "Export results pack",
    description: "This seat's attempts and results, for the admin's PC.",
    Icon: DownloadIcon,
  },
  {
    action: "import-results",
    label: "Import results packs",
    description: "Results from the seats; choose several files at once.",
    Icon: UploadIcon,
  },
];

export interface PackActionsCardProps {
  busy: boolean;
  onAction: (action: PackAction) => void;
}

/** The four pack actions, each through the save or open dialog. */
export function PackActionsCard({ busy, onAction }: PackActionsCardProps) {
  return (
    <Card>
      <CardHeader>
        <CardTitle>Packs</CardTitle>
        <CardDescription>
          A pack is one file that carries the set-up to the seats or the results back, signed by the seat that wrote it.
          Importing the same pack again changes nothing.
        </CardDescription>
      </CardHeader>
      <CardContent className="grid gap-3 sm:grid-cols-2">
        {ACTIONS.map(({ action, label, description, Icon }) => (
          <div key={action} className="flex flex-col items-start gap-1.5 rounded-lg border p-3">
            <Button type="button" variant="outline" disabled={busy} onClick={() => onAction(action)}>
              <Icon />
              {label}
            </Button>
            <p className="text-xs text-muted-foreground">{description}</p>
          </div>
        ))}
      </CardContent>
    </Card>
  );
}
