import { save_bytes_with_dialog } from "@/platform/save_file";

export type ExportValue = string | number;
/** One row of an export: header text to value, in column order; every record of an export has the same columns. */
export type ExportRecord = Readonly<Record<string, ExportValue>>;

/** Writes the records as a workbook where the user chooses; null when the save dialog was cancelled. */
export async function export_rows_to_workbook(
  records: readonly ExportRecord[],
  sheet_name: string,
  file_name: string,
): Promise<string | null> {
  // The workbook writer is loaded on the first export, not with the page: most sessions never export.
  const { workbook_bytes } = await import("./workbook_bytes");
  return save_bytes_with_dialog(workbook_bytes(records, sheet_name), {
    defaultName: file_name,
    filter: { name: "Excel", extensions: ["xlsx"] },
  });
}
