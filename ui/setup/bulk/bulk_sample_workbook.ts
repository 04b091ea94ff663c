import { utils, write, type WorkSheet } from "@e965/xlsx";
import type { LatestTestSummary } from "@/setup/candidates/candidate_records";
import { BULK_OPTIONAL_COLUMNS, BULK_REQUIRED_COLUMNS, BULK_SAMPLE_HEADERS } from "./bulk_columns";

export const SAMPLE_TEST_NAME = "Typing Test";
export const SAMPLE_CANDIDATE_PASSWORD = "5072";
export const BULK_SAMPLE_FILE_NAME = "bulk_candidates_sample.xlsx";

const SAMPLE_PEOPLE = [
  ["001", "Ram", "राम", "9911223344", "Jaipur", "Hindi"],
  ["002", "Shyam", "श्याम", "9987654321", "Delhi", "Hindi"],
  ["003", "Amit", "अमित", "9987654322", "Mumbai", "English"],
] as const;
/** Compensatory minutes of the sample rows: most candidates have none, one writes with a scribe. */
const SAMPLE_EXTRA_MINUTES = ["0", "0", "10"] as const;

const CANDIDATES_WIDTHS = [12, 25, 25, 15, 18, 12, 25, 8, 12, 30, 15];
const REFERENCE_WIDTHS = [25, 8, 18, 18, 28];
const LANGUAGE_OPTIONS = "English, Hindi";
const PASSWORD_HINT = "Exactly 4 digits, e.g. 5072";

/** A sheet whose every cell is text, so "001" and "5072" stay as written when the admin edits them. */
function text_sheet(rows: readonly (readonly string[])[], widths: readonly number[]): WorkSheet {
  const sheet = utils.aoa_to_sheet(rows.map((row) => [...row]));
  for (const [address, cell] of Object.entries(sheet)) {
    if (!address.startsWith("!") && cell && typeof cell === "object") (cell as { z?: string }).z = "@";
  }
  sheet["!cols"] = widths.map((wch) => ({ wch }));
  return sheet;
}

function candidates_rows(test_name: string, batch_count: number): string[][] {
  const header = [...BULK_REQUIRED_COLUMNS, ...BULK_OPTIONAL_COLUMNS].map((key) => BULK_SAMPLE_HEADERS[key] ?? key);
  const rows = SAMPLE_PEOPLE.map((person, i) => [
    ...person,
    test_name,
    String((i % batch_count) + 1),
    SAMPLE_CANDIDATE_PASSWORD,
    "",
    SAMPLE_EXTRA_MINUTES[i],
  ]);
  return [header, ...rows];
}

function reference_rows(summary: LatestTestSummary | null | undefined): string[][] {
  const header = ["Test Name", "Batch", "Batch Name", "Language Options", "Password"];
  if (summary && summary.batch_names.length > 0) {
    return [
      header,
      ...summary.batch_names.map((name, i) =>
        i === 0 ? [summary.test_name, "1", name, LANGUAGE_OPTIONS, PASSWORD_HINT] : ["", String(i + 1), name, "", ""],
      ),
    ];
  }
  return [
    header,
    [SAMPLE_TEST_NAME, "1", "Batch One", LANGUAGE_OPTIONS, PASSWORD_HINT],
    ["", "", "", "", ""],
    ["Create the test in Typing Test Details first, then use its exact name here.", "", "", "", ""],
  ];
}

/** The sample workbook's bytes: example candidates for the newest test, and a sheet listing its batches. */
export function build_bulk_sample_workbook(summary: LatestTestSummary | null | undefined): Uint8Array {
  const test_name = summary?.test_name ?? SAMPLE_TEST_NAME;
  const batch_count = Math.max(1, summary?.batch_names.length ?? 0);
  const workbook = utils.book_new();
  utils.book_append_sheet(
    workbook,
    text_sheet(candidates_rows(test_name, batch_count), CANDIDATES_WIDTHS),
    "Candidates",
  );
  utils.book_append_sheet(workbook, text_sheet(reference_rows(summary), REFERENCE_WIDTHS), "Reference");
  return new Uint8Array(write(workbook, { type: "array", bookType: "xlsx" }) as ArrayBuffer);
}
