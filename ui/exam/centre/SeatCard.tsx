import { useState } from "react";
import { SaveIcon } from "lucide-react";
import type { SeatInfo } from "@/foundation/packs/seat_packs";
import { SEAT_NAME_MAX_LENGTH } from "@/foundation/packs/seat_packs";
import { Button } from "@/kit/Button";
import { Card, CardContent, CardDescription, CardHeader, CardTitle } from "@/kit/Card";
import { Input } from "@/kit/Input";
import { Label } from "@/kit/Label";

export interface SeatCardProps {
  seat: SeatInfo | null;
  busy: boolean;
  onRename: (name: string) => void;
}

/** This PC as a seat of the centre: its name, which the admin may change, and its fixed ids. */
export function SeatCard({ seat, busy, onRename }: SeatCardProps) {
  const [name, set_name] = useState<string | null>(null);
  const shown = name ?? seat?.seat_name ?? "";
  return (
    <Card>
      <CardHeader>
        <CardTitle>This seat</CardTitle>
        <CardDescription>Every pack this PC writes carries its seat name and id.</CardDescription>
      </CardHeader>
      <CardContent className="grid gap-3">
        <form
          className="flex flex-wrap items-end gap-2"
          onSubmit={(event) => {
            event.preventDefault();
            onRename(shown);
            set_name(null);
          }}
        >
          <div className="grid min-w-56 flex-1 gap-1.5">
            <Label htmlFor="seat-name">Seat name</Label>
            <Input
              id="seat-name"
              value={shown}
              maxLength={SEAT_NAME_MAX_LENGTH}
              placeholder={seat?.host_name}
              disabled={seat === null}
              onChange={(event) => set_name(event.target.value)}
            />
          </div>
          <Button type="submit" disabled={busy || seat === null || name === null || name === seat.seat_name}>
            <SaveIcon />
            Save name
          </Button>
        </form>
        {seat && (
          <dl className="grid grid-cols-[auto_1fr] gap-x-4 gap-y-1 text-sm">
            {/* Only the ids are monospaced: the line keeps the list's font, so they sit on their labels' baseline. */}
            <dt className="text-muted-foreground">Seat id</dt>
            <dd className="break-all" data-testid="seat-id">
              <span className="font-mono text-xs leading-none">{seat.seat_id}</span>
            </dd>
            <dt className="text-muted-foreground">Machine id</dt>
            <dd className="break-all">
              <span className="font-mono text-xs leading-none">{seat.machine_id ?? "—"}</span>
            </dd>
          </dl>
        )}
      </CardContent>
    </Card>
  );
}
