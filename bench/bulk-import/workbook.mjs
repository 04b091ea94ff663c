// The import's workbook, written with openpyxl: `rows` candidates, rolls 001-500 in each of two tests (a test holds
// at most 999), every column the import reads.
import { execFileSync } from "node:child_process";

const MAKE_WORKBOOK = `
import sys, openpyxl
rows = int(sys.argv[2])
book = openpyxl.Workbook(); sheet = book.active
sheet.append(["roll_number","name_english","name_hindi","mobile_number","place_name","language","test_name","batch","password","remark"])
for i in range(rows):
    sheet.append(["%03d" % (i % 500 + 1), "Candidate %d" % i, "", "9000000000", "Jaipur", "English",
                  "Test A" if i < 500 else "Test B", "1", "5072", ""])
book.save(sys.argv[1])
`;

/** Writes the workbook of `rows` candidates to `path`. */
export const write_import_workbook = (path, rows) =>
  execFileSync("/usr/bin/python3", ["-c", MAKE_WORKBOOK, path, String(rows)]);
