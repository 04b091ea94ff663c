import { CircleAlertIcon, CircleCheckIcon, CircleXIcon } from "lucide-react";
import type { BulkImportRow } from "./validate_bulk_rows";

export interface BulkCounts {
  total: number;
  valid: number;
  invalid: number;
  imported: number;
  failed: number;
}

export function count_bulk_rows(rows: readonly BulkImportRow[]): BulkCounts {
  const counts: BulkCounts = { total: rows.length, valid: 0, invalid: 0, imported: 0, failed: 0 };
  for (const row of rows) {
    if (row.errors.length > 0) counts.invalid += 1;
    else counts.valid += 1;
    if (row.status === "success") counts.imported += 1;
    if (row.status === "error") counts.failed += 1;
  }
  return counts;
}

/** The line of counts above the preview. */
export function BulkCounters({ counts, imported }: { counts: BulkCounts; imported: boolean }) {
  return (
    <div className="flex flex-wrap items-center gap-4 text-sm" data-testid="bulk-counters">
      <span>
        <strong>{counts.total}</strong> total rows
      </span>
      <span className="flex items-center gap-1 text-green-700">
        <CircleCheckIcon className="size-4" aria-hidden />
        {imported ? (
          <>
            <strong>{counts.imported}</strong> imported
          </>
        ) : (
          <>
            <strong>{counts.valid}</strong> valid
          </>
        )}
      </span>
      {counts.invalid > 0 && (
        <span className="flex items-center gap-1 text-red-700">
          <CircleXIcon className="size-4" aria-hidden />
          <strong>{counts.invalid}</strong> invalid
        </span>
      )}
      {imported && counts.failed > 0 && (
        <span className="flex items-center gap-1 text-orange-700">
          <CircleAlertIcon className="size-4" aria-hidden />
          <strong>{counts.failed}</strong> failed
        </span>
      )}
    </div>
  );
}
