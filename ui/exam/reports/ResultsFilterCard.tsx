import type { ReactNode } from "react";
import { DownloadIcon, RefreshCwIcon, SearchIcon } from "lucide-react";
import { WorkingIcon } from "@/kit/WorkingIcon";
import type { TestBriefRow } from "@/setup/candidates/candidate_records";
import { Button } from "@/kit/Button";
import { Card, CardContent } from "@/kit/Card";
import { Input } from "@/kit/Input";
import { Label } from "@/kit/Label";
import { ChoiceSelect } from "@/kit/ChoiceSelect";
import { ALL_FILTER_VALUE } from "./exam_results";
import type { ResultFilters } from "./results_filters";

export interface ResultsFilterCardProps {
  filters: ResultFilters;
  tests: readonly TestBriefRow[];
  batches: readonly string[];
  /** The seats of the results, to filter by. */
  seats: readonly { value: string; label: string }[];
  loading: boolean;
  canExport: boolean;
  onChange: (change: Partial<ResultFilters>) => void;
  onRefresh: () => void;
  onExport: () => void;
  /** More filters, placed before the search. */
  extraFilters?: ReactNode;
}

export function ResultsFilterCard({
  filters,
  tests,
  batches,
  seats,
  loading,
  canExport,
  onChange,
  onRefresh,
  onExport,
  extraFilters,
}: ResultsFilterCardProps) {
  return (
    <Card className="py-4">
      <CardContent className="flex flex-wrap items-end gap-3 px-4">
        <div className="grid gap-1.5">
          <Label htmlFor="results-test" className="text-xs text-muted-foreground">
            Test
          </Label>
          {/* Another test has other batches, so the batch goes back to all of them. */}
          <ChoiceSelect
            id="results-test"
            className="w-56"
            value={filters.test}
            onValueChange={(test) => onChange({ test, batch: ALL_FILTER_VALUE })}
            choices={[
              { value: ALL_FILTER_VALUE, label: "All tests" },
              ...tests.map((test) => ({ value: String(test.id), label: test.test_name })),
            ]}
          />
        </div>
        <div className="grid gap-1.5">
          <Label htmlFor="results-batch" className="text-xs text-muted-foreground">
            Batch
          </Label>
          <ChoiceSelect
            id="results-batch"
            className="w-44"
            value={filters.batch}
            onValueChange={(batch) => onChange({ batch })}
            choices={[{ value: ALL_FILTER_VALUE, label: "All batches" }, ...batches]}
          />
        </div>
        <div className="grid gap-1.5">
          <Label htmlFor="results-seat" className="text-xs text-muted-foreground">
            Seat
          </Label>
          <ChoiceSelect
            id="results-seat"
            className="w-40"
            value={filters.seat}
            onValueChange={(seat) => onChange({ seat })}
            choices={[{ value: ALL_FILTER_VALUE, label: "All seats" }, ...seats]}
          />
        </div>
        {extraFilters}
        <div className="grid min-w-48 flex-1 gap-1.5">
          <Label htmlFor="results-search" className="text-xs text-muted-foreground">
            Search
          </Label>
          <div className="relative">
            <SearchIcon className="pointer-events-none absolute top-1/2 left-2.5 size-4 -translate-y-1/2 text-muted-foreground" />
            <Input
              id="results-search"
              className="pl-8"
              placeholder="Roll no., name or place"
              value={filters.search}
              onChange={(event) => onChange({ search: event.target.value })}
            />
          </div>
        </div>
        <Button
          type="button"
          variant="outline"
          size="icon-lg"
          title="Refresh"
          aria-label="Refresh"
          disabled={loading}
          onClick={onRefresh}
        >
          {loading ? <WorkingIcon /> : <RefreshCwIcon />}
        </Button>
        <Button type="button" size="lg" disabled={!canExport} onClick={onExport}>
          <DownloadIcon />
          Export to Excel
        </Button>
      </CardContent>
    </Card>
  );
}
