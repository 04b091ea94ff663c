/** What one results pack did to this PC's database. */
export interface PackImportOutcome {
  /** The file's name, to say which pack was refused. */
  file: string;
  /** New results taken in. */
  results: number;
  /** Results already here, unchanged. */
  doubled: number;
  /** Results here whose newer copy came with the pack. */
  replaced: number;
  /** Why the pack was refused, or null when it was taken in. */
  refused: string | null;
}

const plural = (count: number, one: string, many: string) => `${count} ${count === 1 ? one : many}`;

/** One line for a batch of imported packs: "Imported 38 results from 2 packs; 0 doubled; 1 refused: <reason>". */
export function pack_import_summary(outcomes: readonly PackImportOutcome[]): string {
  const taken = outcomes.filter((outcome) => outcome.refused === null);
  const refused = outcomes.filter((outcome) => outcome.refused !== null);
  const results = taken.reduce((sum, outcome) => sum + outcome.results + outcome.replaced, 0);
  const doubled = taken.reduce((sum, outcome) => sum + outcome.doubled, 0);
  const reasons = refused.map((outcome) => `${outcome.file}: ${outcome.refused}`).join("; ");
  return (
    `Imported ${plural(results, "result", "results")} from ${plural(taken.length, "pack", "packs")}; ` +
    `${doubled} doubled; ${refused.length} refused${reasons ? `: ${reasons}` : ""}`
  );
}

/** The progress line shown while packs are imported one after another. */
export function pack_import_progress(done: number, total: number): string {
  return `Importing pack ${done + 1} of ${total}`;
}
