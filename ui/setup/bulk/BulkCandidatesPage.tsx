import { useEffect, useMemo, useState, type ChangeEvent } from "react";
import { DownloadIcon, UploadIcon } from "lucide-react";
import { WorkingIcon } from "@/kit/WorkingIcon";
import { Button } from "@/kit/Button";
import { Card, CardContent, CardDescription, CardHeader, CardTitle } from "@/kit/Card";
import { Input } from "@/kit/Input";
import { PageShell } from "@/kit/PageShell";
import { useScreenAction } from "@/kit/use_screen_action";
import { error_text } from "@/platform/error_text";
import {
  latest_test_summary,
  list_batches_with_tests,
  type BatchWithTestRow,
} from "@/setup/candidates/candidate_records";
import { BULK_OPTIONAL_COLUMNS, BULK_REQUIRED_COLUMNS } from "./bulk_columns";
import { write_bulk_sample_workbook } from "./save_bulk_sample";
import { BulkCounters, count_bulk_rows } from "./BulkCounters";
import { BulkPreviewTable } from "./BulkPreviewTable";
import { import_bulk_rows, type BulkImportStage } from "./import_bulk_rows";
import { BulkReadStatus } from "./reading/BulkReadStatus";
import { useBulkReader } from "./reading/use_bulk_reader";
import type { BulkImportRow } from "./validate_bulk_rows";

function Keys({ keys }: { keys: readonly string[] }) {
  return <span className="font-mono text-xs">{keys.join(", ")}</span>;
}

function import_label(valid: number): string {
  return `Import ${valid} valid row${valid === 1 ? "" : "s"}`;
}

/** Registers many candidates at once from the first sheet of a workbook. */
export function BulkCandidatesPage() {
  const [batches, setBatches] = useState<BatchWithTestRow[]>([]);
  const [rows, setRows] = useState<BulkImportRow[]>([]);
  const [imported, setImported] = useState(false);
  const [progress, setProgress] = useState<{ done: number; total: number; stage: BulkImportStage } | null>(null);
  const [inputKey, setInputKey] = useState(0);
  const reader = useBulkReader();
  const action = useScreenAction();
  const { setError, setSuccess, clearMessages } = action;
  const importing = action.running === "import";
  const counts = useMemo(() => count_bulk_rows(rows), [rows]);

  useEffect(() => {
    let live = true;
    list_batches_with_tests().then(
      (read) => live && setBatches(read),
      (failure) => live && setError(`Could not load tests and batches: ${error_text(failure)}`),
    );
    return () => {
      live = false;
    };
  }, [setError]);

  async function choose_file(event: ChangeEvent<HTMLInputElement>) {
    clearMessages();
    setRows([]);
    setImported(false);
    const file = event.target.files?.[0];
    if (!file) {
      reader.stop();
      return;
    }
    const outcome = await reader.read(file, batches);
    // A later choice or Reset stopped this reading; its outcome no longer applies.
    if (outcome === null) return;
    if ("message" in outcome) setError(outcome.message);
    else setRows(outcome.rows);
  }

  function run_import() {
    return action.run("import", async () => {
      setProgress({ done: 0, total: counts.valid, stage: "hashing" });
      try {
        // The preview changes only once every row has been tried.
        let shown_at = 0;
        const outcome = await import_bulk_rows(rows, (done, total, stage) => {
          // A few updates a second are enough to show it moving; one per row would slow the import.
          const now = performance.now();
          if (done === total || now - shown_at > 150) {
            shown_at = now;
            setProgress({ done, total, stage });
          }
        });
        setRows(outcome);
        setImported(true);
      } finally {
        setProgress(null);
      }
    });
  }

  function reset() {
    reader.stop();
    setRows([]);
    clearMessages();
    setImported(false);
    setInputKey((key) => key + 1);
  }

  function download_sample() {
    return action.run(
      "sample",
      async () => {
        setSuccess(null);
        const path = await write_bulk_sample_workbook(await latest_test_summary());
        if (path !== null) return `Sample workbook saved to ${path}`;
      },
      // A file or load error already shown stays: the admin may want the sample to fix that very file.
      { failureLead: "Could not create the sample file: ", keepMessages: true },
    );
  }

  const loaded = rows.length > 0;
  return (
    <PageShell
      title="Bulk Candidates"
      subtitle="Upload an Excel file to import multiple candidates at once."
      backTo="/candidate-details"
      width="72rem"
      backdrop="slate"
      actions={
        <Button type="button" variant="outline" disabled={action.running === "sample"} onClick={download_sample}>
          {action.running === "sample" ? <WorkingIcon /> : <DownloadIcon />}
          Download Sample Excel
        </Button>
      }
    >
      <Card>
        <CardHeader>
          <CardTitle className="flex items-center gap-2">
            <UploadIcon className="size-5" aria-hidden />
            Upload Excel (.xlsx)
          </CardTitle>
          <CardDescription>
            Required columns: <Keys keys={BULK_REQUIRED_COLUMNS} />. Optional: <Keys keys={BULK_OPTIONAL_COLUMNS} />.
            Batch is the batch number in the test: 1, 2, 3… Password is a 4-digit number such as 5072. Extra Minutes (0
            to 60, empty for none) is added to the test's duration for that candidate. Roll No. must be 3 digits (001,
            002…); Excel numbers like 1 or 12 are padded automatically. Download the sample file above to get started
            with the correct format.
          </CardDescription>
        </CardHeader>
        <CardContent className="flex flex-wrap items-center gap-3">
          <Input
            key={inputKey}
            id="bulk-file"
            type="file"
            accept=".xlsx,.xls"
            className="max-w-sm"
            disabled={importing}
            onChange={(event) => void choose_file(event)}
          />
          {loaded && !imported && (
            <Button type="button" disabled={importing || counts.valid === 0} onClick={run_import}>
              {importing ? (
                <>
                  <WorkingIcon />
                  {progress?.stage === "hashing" ? "Securing passwords…" : "Importing…"}
                  {progress && ` ${progress.done} of ${progress.total}`}
                </>
              ) : (
                <>
                  <UploadIcon />
                  {import_label(counts.valid)}
                </>
              )}
            </Button>
          )}
          {(loaded || imported || reader.progress !== null) && (
            <Button type="button" variant="outline" disabled={importing} onClick={reset}>
              Reset
            </Button>
          )}
        </CardContent>
      </Card>
      {reader.progress && <BulkReadStatus progress={reader.progress} />}
      {action.banners}
      {loaded && <BulkCounters counts={counts} imported={imported} />}
      {loaded && (
        <Card>
          <CardHeader>
            <CardTitle>
              Preview
              {imported && ` — ${counts.imported} of ${counts.valid} imported`}
            </CardTitle>
          </CardHeader>
          <CardContent>
            <BulkPreviewTable rows={rows} />
          </CardContent>
        </Card>
      )}
    </PageShell>
  );
}
