import { beforeEach, describe, expect, it } from "vitest";
import { utils, write } from "@e965/xlsx";
import { list_batches_with_tests } from "@/setup/candidates/candidate_records";
import { use_ready_database } from "@/testing/ready_database";
import { check_bulk_workbook } from "./bulk_file";
import { count_bulk_rows } from "./BulkCounters";
import { import_bulk_rows } from "./import_bulk_rows";
import { clear_recorded_data } from "@/testing/clear_tables";

const fixture = use_ready_database();

const HEADER = ["roll_number", "name_english", "name_hindi", "mobile_number", "place_name", "language"];
const TAIL = ["test_name", "batch", "password", "remark"];

function workbook(rows: unknown[][], header: readonly string[] = [...HEADER, ...TAIL]): Uint8Array<ArrayBuffer> {
  const book = utils.book_new();
  utils.book_append_sheet(book, utils.aoa_to_sheet([[...header], ...rows]), "Sheet1");
  return new Uint8Array(write(book, { type: "array", bookType: "xlsx" }) as ArrayBuffer);
}

async function seed_test(): Promise<void> {
  const db = fixture.db;
  await clear_recorded_data(db);
  const test = await db.execute(
    "INSERT INTO test_master (test_name, test_date, duration_minutes, time_display_mode) VALUES ($1, $2, $3, $4)",
    ["Final Test", "2026-12-20", 10, "mmss"],
  );
  for (const name of ["Batch One", "Batch Two"]) {
    await db.execute(
      "INSERT INTO test_batch (test_id, batch_name, batch_start_time, batch_end_time) VALUES ($1, $2, $3, $4)",
      [test.lastInsertId, name, "09:00", "10:00"],
    );
  }
  // Rolls 002 and 004 are taken in this test already.
  for (const roll of ["002", "004"]) {
    const candidate = await db.execute(
      "INSERT INTO candidate (roll_number, name_english, language, password_hash) VALUES ($1, $2, $3, $4)",
      [roll, `Existing ${roll}`, "English", "x"],
    );
    await db.execute("INSERT INTO candidate_exam (candidate_id, test_id, batch_id, status) VALUES ($1, $2, $3, $4)", [
      candidate.lastInsertId,
      test.lastInsertId,
      null,
      "Not Started",
    ]);
  }
}

describe("import_bulk_rows on a real database", () => {
  beforeEach(seed_test);

  it("imports the valid rows one by one; rolls taken in the database fail, the rest are added", async () => {
    const rows = [1, 2, 3, 4, 5].map((roll) => [
      roll,
      `Cand ${roll}`,
      "",
      "99",
      "",
      "English",
      "final test",
      roll % 2 ? 1 : 2,
      "5072",
      "",
    ]);
    rows.push(["", "No roll", "", "99", "", "English", "Final Test", 1, "5072", ""]);
    const checked = await check_bulk_workbook(workbook(rows), await list_batches_with_tests());
    if ("message" in checked) throw new Error(checked.message);
    const progress: string[] = [];
    const outcome = await import_bulk_rows(checked.rows, (done, total, stage) =>
      progress.push(`${stage} ${done}/${total}`),
    );

    expect(
      outcome.map((row) => [row.roll_number, row.status, row.status === "error" ? row.statusMessage : ""]),
    ).toEqual([
      ["001", "success", ""],
      ["002", "error", "Roll number 002 is already used by Existing 002 in this test."],
      ["003", "success", ""],
      ["004", "error", "Roll number 004 is already used by Existing 004 in this test."],
      ["005", "success", ""],
      ["", "pending", ""],
    ]);
    expect(progress).toEqual(["hashing 5/5", "adding 5/5"]);
    expect(count_bulk_rows(outcome)).toMatchObject({ valid: 5, invalid: 1, imported: 3, failed: 2 });

    // A workbook from before the extra-minutes column gives every candidate none.
    const stored = await fixture.db.select<{ roll_number: string; batch_name: string; status: string; hashed: number }>(
      `SELECT c.roll_number, tb.batch_name, ce.status, c.password_hash LIKE 'pbkdf2-sha256$600000$%' AS hashed, c.extra_minutes
       FROM candidate c JOIN candidate_exam ce ON ce.candidate_id = c.id JOIN test_batch tb ON tb.id = ce.batch_id
       ORDER BY c.roll_number`,
    );
    expect(stored).toEqual([
      { roll_number: "001", batch_name: "Batch One", status: "Not Started", hashed: 1, extra_minutes: 0 },
      { roll_number: "003", batch_name: "Batch One", status: "Not Started", hashed: 1, extra_minutes: 0 },
      { roll_number: "005", batch_name: "Batch One", status: "Not Started", hashed: 1, extra_minutes: 0 },
    ]);
  });

  it.each(["Extra Minutes", "extra_minutes"])(
    "reads the column headed %j: whole minutes 0 to 60 are stored, anything else is the row's message",
    async (heading) => {
      const cells: unknown[] = [5, "", 60, "0", -1, 61, 12.5, "ten"];
      const rows = cells.map((extra, i) => [
        i + 10,
        `Cand ${i}`,
        "",
        "99",
        "",
        "English",
        "Final Test",
        1,
        "5072",
        extra,
      ]);
      const checked = await check_bulk_workbook(
        workbook(rows, [...HEADER, "test_name", "batch", "password", heading]),
        await list_batches_with_tests(),
      );
      if ("message" in checked) throw new Error(checked.message);
      expect(checked.rows.map((row) => row.statusMessage)).toEqual([
        ...Array(4).fill(""),
        ...Array(4).fill("Extra Minutes must be a whole number from 0 to 60"),
      ]);
      await import_bulk_rows(checked.rows);
      expect(
        await fixture.db.select(
          "SELECT roll_number, extra_minutes FROM candidate WHERE name_english LIKE 'Cand%' ORDER BY id",
        ),
      ).toEqual([
        { roll_number: "010", extra_minutes: 5 },
        { roll_number: "011", extra_minutes: 0 },
        { roll_number: "012", extra_minutes: 60 },
        { roll_number: "013", extra_minutes: 0 },
      ]);
    },
  );
});
