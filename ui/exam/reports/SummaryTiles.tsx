import { Card } from "@/kit/Card";
import type { SummaryValue } from "./results_summary";

/** A figure in large bold type over its label in small muted text. */
export function SummaryTile({ label, value }: SummaryValue) {
  return (
    <Card data-slot="summary-tile" className="gap-1 px-4 py-3">
      <div className="text-2xl font-bold tabular-nums">{value}</div>
      <div className="text-xs text-muted-foreground">{label}</div>
    </Card>
  );
}

export function SummaryTiles({ tiles }: { tiles: readonly SummaryValue[] }) {
  return (
    <div className="grid grid-cols-2 gap-3 lg:grid-cols-4">
      {tiles.map((tile) => (
        <SummaryTile key={tile.label} {...tile} />
      ))}
    </div>
  );
}
