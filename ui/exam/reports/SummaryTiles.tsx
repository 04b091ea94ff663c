import { Card } from "@/kit/Card";
import type { SummaryValue } from "./results_summary";

/** A figure in large bold type over its label in small muted text. */
export function SummaryTile({ label, value }: SummaryValue) {
  // A tile of fixed size whose figure cannot move the page: in WebKit a search keystroke that changed the figures
  // otherwise laid out and repainted the whole screen, every card shadow with it.
  return (
    <Card data-slot="summary-tile" className="h-20 justify-center gap-1 px-4 py-3 [contain:strict]">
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
