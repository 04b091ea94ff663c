import { useEffect, useMemo, useState } from "react";
import { DownloadIcon } from "lucide-react";
import { list_practice_results, type PracticeResultRow } from "@/typing/practice/practice_data";
import { error_text } from "@/platform/error_text";
import { Button } from "@/kit/Button";
import { Card, CardDescription, CardHeader, CardTitle } from "@/kit/Card";
import { Input } from "@/kit/Input";
import { useScreenAction } from "@/kit/use_screen_action";
import {
  filter_practice,
  practice_export_records,
  PRACTICE_EXPORT_FILE,
  PRACTICE_EXPORT_SHEET,
} from "./practice_history";
import { PracticeTable } from "./PracticeTable";
import { export_rows_to_workbook } from "./workbook_export";

/** The latest practice attempts of every candidate, filtered and exported. */
export function PracticeHistoryTab() {
  const action = useScreenAction();
  const { setError } = action;
  const [rows, set_rows] = useState<PracticeResultRow[]>([]);
  const [loading, set_loading] = useState(true);
  const [filter, set_filter] = useState("");
  const filtered = useMemo(() => filter_practice(rows, filter), [rows, filter]);

  useEffect(() => {
    list_practice_results()
      .then(set_rows, (failure: unknown) => setError(`Could not load practice history: ${error_text(failure)}`))
      .finally(() => set_loading(false));
  }, [setError]);

  function export_history() {
    void action.run(
      "export",
      async () => {
        const path = await export_rows_to_workbook(
          practice_export_records(filtered),
          PRACTICE_EXPORT_SHEET,
          PRACTICE_EXPORT_FILE,
        );
        if (path !== null) return `Saved to ${path}`;
      },
      { failureLead: "Could not export: ", keepMessages: true },
    );
  }

  return (
    <div className="flex flex-col gap-4">
      {action.banners}
      <Card className="gap-4 overflow-hidden pb-0">
        <CardHeader className="flex flex-wrap items-start justify-between gap-3">
          <div className="grid gap-1.5">
            <CardTitle>Practice sessions</CardTitle>
            <CardDescription>The latest 500 sessions, newest first.</CardDescription>
          </div>
          <div className="flex items-center gap-2">
            <Input
              className="w-64"
              placeholder="Filter by name or passage"
              aria-label="Filter by name or passage"
              value={filter}
              onChange={(event) => set_filter(event.target.value)}
            />
            <Button
              type="button"
              disabled={filtered.length === 0 || action.running === "export"}
              onClick={export_history}
            >
              <DownloadIcon />
              Export
            </Button>
          </div>
        </CardHeader>
        <div className="border-t">
          <PracticeTable rows={filtered} loading={loading} />
        </div>
      </Card>
    </div>
  );
}
