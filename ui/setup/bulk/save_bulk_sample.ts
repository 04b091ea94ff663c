import { save_bytes_with_dialog } from "@/platform/save_file";
import type { LatestTestSummary } from "@/setup/candidates/candidate_records";

/** Writes the sample workbook where the admin chooses; null when the dialog was cancelled. */
export async function write_bulk_sample_workbook(
  summary: LatestTestSummary | null | undefined,
): Promise<string | null> {
  // The workbook writer is loaded when a sample is asked for, not with the page.
  const { BULK_SAMPLE_FILE_NAME, build_bulk_sample_workbook } = await import("./bulk_sample_workbook");
  return save_bytes_with_dialog(build_bulk_sample_workbook(summary), {
    defaultName: BULK_SAMPLE_FILE_NAME,
    filter: { name: "Excel", extensions: ["xlsx"] },
  });
}
