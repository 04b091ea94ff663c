import type { KnownSeat } from "@/foundation/packs/seat_packs";
import { format_date_time } from "@/exam/reports/date_format";
import { Table, TableBody, TableCell, TableHead, TableHeader, TableRow } from "@/kit/Table";

export interface KnownSeatsTableProps {
  seats: readonly KnownSeat[];
  loading: boolean;
}

/** The seats whose packs this PC has taken in. */
export function KnownSeatsTable({ seats, loading }: KnownSeatsTableProps) {
  return (
    <Table>
      <TableHeader>
        <TableRow>
          <TableHead>Seat name</TableHead>
          <TableHead>Seat id</TableHead>
          <TableHead>Last pack</TableHead>
          <TableHead className="text-right">Results</TableHead>
        </TableRow>
      </TableHeader>
      <TableBody>
        {seats.length === 0 ? (
          <TableRow>
            <TableCell colSpan={4} className="text-center text-muted-foreground">
              {loading ? "Loading…" : "No packs from other seats have been imported on this PC."}
            </TableCell>
          </TableRow>
        ) : (
          seats.map((seat) => (
            <TableRow key={seat.seat_id}>
              <TableCell className="font-medium">{seat.seat_name}</TableCell>
              <TableCell className="font-mono text-xs">{seat.seat_id}</TableCell>
              <TableCell className="text-xs">{format_date_time(seat.last_pack_at)}</TableCell>
              <TableCell className="text-right tabular-nums">{seat.results_count}</TableCell>
            </TableRow>
          ))
        )}
      </TableBody>
    </Table>
  );
}
