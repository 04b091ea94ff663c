import { ActivityIcon } from "lucide-react";
import { AlertBanner } from "@/kit/AlertBanner";
import { Badge } from "@/kit/Badge";
import { Card, CardContent, CardDescription, CardHeader, CardTitle } from "@/kit/Card";
import { TableCell, TableHead, TableRow } from "@/kit/Table";
import { VirtualTable } from "@/kit/VirtualTable";
import { format_mm_ss } from "@/typing/time_format";
import type { LiveSessionRow } from "./live_sessions";
import { useLiveSessions } from "./use_live_sessions";

const STATUS_LOOK: Record<LiveSessionRow["status"], string> = {
  "In Progress": "bg-blue-100 text-blue-800",
  Paused: "bg-amber-100 text-amber-800",
};

const two = (value: number) => String(value).padStart(2, "0");

/** The clock time of a save on this machine, to the second. */
function clock_time(iso: string | null): string {
  const at = iso === null ? Number.NaN : Date.parse(iso);
  if (Number.isNaN(at)) return "Not yet";
  const time = new Date(at);
  return `${two(time.getHours())}:${two(time.getMinutes())}:${two(time.getSeconds())}`;
}

// A row's usual height: one line of text, or a status badge, between the cells' padding.
const ROW_HEIGHT = 38;

const HEADER = (
  <TableRow>
    <TableHead>Roll No.</TableHead>
    <TableHead>Name</TableHead>
    <TableHead>Batch</TableHead>
    <TableHead>Status</TableHead>
    <TableHead className="text-right">Remaining</TableHead>
    <TableHead className="text-right">Last saved</TableHead>
  </TableRow>
);

const now_row = (row: LiveSessionRow) => (
  <TableRow key={row.session_id}>
    <TableCell className="font-mono">{row.roll_number}</TableCell>
    <TableCell className="max-w-48 truncate">{row.name_english}</TableCell>
    <TableCell>{row.batch_name ?? "—"}</TableCell>
    <TableCell>
      <Badge className={STATUS_LOOK[row.status]}>{row.status}</Badge>
    </TableCell>
    <TableCell className="text-right tabular-nums">
      {row.remaining_seconds === null ? "—" : format_mm_ss(row.remaining_seconds)}
    </TableCell>
    <TableCell className="text-right tabular-nums">{clock_time(row.saved_at)}</TableCell>
  </TableRow>
);

/** The invigilator's live view: who is taking the test on this machine now, and how far each has got. */
export function NowCard() {
  const { rows, error } = useLiveSessions();
  return (
    <Card data-testid="now-card">
      <CardHeader>
        <CardTitle className="flex items-center gap-2">
          <ActivityIcon className="size-4 text-green-600" aria-hidden />
          Now
        </CardTitle>
        <CardDescription>Candidates taking the test on this machine, refreshed every 5 seconds.</CardDescription>
      </CardHeader>
      <CardContent className="grid gap-3">
        <AlertBanner message={error} />
        {rows !== null && rows.length === 0 && (
          <p className="text-sm text-muted-foreground">No candidate is taking the test right now.</p>
        )}
        {/* A busy centre may have dozens under way: only the rows in the card's view are drawn. */}
        {rows !== null && rows.length > 0 && (
          <VirtualTable rows={rows} header={HEADER} renderRow={now_row} rowHeight={ROW_HEIGHT} maxHeight="20rem" />
        )}
      </CardContent>
    </Card>
  );
}
