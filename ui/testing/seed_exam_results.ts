// Rows for report tests, written with plain SQL as the exam screens would leave them.
import { get_database, type SqlValue } from "@/platform/database";
import { clear_recorded_data } from "@/testing/clear_tables";

async function insert(table: string, values: Record<string, SqlValue>): Promise<number> {
  const db = await get_database();
  const columns = Object.keys(values);
  const marks = columns.map((_, index) => `$${index + 1}`);
  const done = await db.execute(
    `INSERT INTO ${table} (${columns.join(", ")}) VALUES (${marks.join(", ")})`,
    Object.values(values),
  );
  return done.lastInsertId;
}

export async function seed_test(test_name: string, batch_names: string[], test_date = "2026-03-05") {
  const test_id = await insert("test_master", { test_name, test_date, duration_minutes: 10 });
  const batch_ids: number[] = [];
  for (const [index, batch_name] of batch_names.entries()) {
    const hour = String(9 + index).padStart(2, "0");
    batch_ids.push(
      await insert("test_batch", {
        test_id,
        batch_name,
        batch_start_time: `${hour}:00`,
        batch_end_time: `${hour}:30`,
      }),
    );
  }
  return { test_id, batch_ids };
}

export interface SeededResult {
  test_id: number | null;
  batch_id: number | null;
  roll_number: string;
  name_english?: string;
  name_hindi?: string | null;
  place_name?: string | null;
  language?: string;
  net_wpm?: number | null;
  accuracy_percentage?: number | null;
  typed_text?: string | null;
  completed_on?: string;
}

/** A candidate with one submitted session and its result; returns the ids made. */
export async function seed_result(row: SeededResult) {
  const candidate_id = await insert("candidate", {
    roll_number: row.roll_number,
    name_english: row.name_english ?? `Candidate ${row.roll_number}`,
    name_hindi: row.name_hindi ?? null,
    place_name: row.place_name ?? null,
    batch_id: row.batch_id,
    language: row.language ?? "English",
    password_hash: "x",
  });
  await insert("candidate_exam", {
    candidate_id,
    test_id: row.test_id,
    batch_id: row.batch_id,
    status: "Completed",
  });
  const session_id = await insert("exam_session", {
    candidate_id,
    test_id: row.test_id,
    batch_id: row.batch_id,
    start_time: "2026-03-05T04:00:00.000Z",
    end_time: "2026-03-05T04:10:00.000Z",
    remaining_seconds: 0,
    status: "Completed",
  });
  const net = row.net_wpm === undefined ? 30 : row.net_wpm;
  const result_id = await insert("result", {
    session_id,
    gross_wpm: net === null ? null : net + 2,
    net_wpm: net,
    total_characters: 500,
    correct_characters: 480,
    incorrect_characters: 20,
    accuracy_percentage: row.accuracy_percentage === undefined ? 96 : row.accuracy_percentage,
    completed_on: row.completed_on ?? "2026-03-05T04:10:00.000Z",
    typed_text: row.typed_text === undefined ? "typed" : row.typed_text,
  });
  return { candidate_id, session_id, result_id };
}

/** Assigns candidates to a test without results, with the given statuses. */
export async function seed_assignments(test_id: number, statuses: string[]) {
  for (const status of statuses) await insert("candidate_exam", { candidate_id: 0, test_id, batch_id: null, status });
}

/** Empties every table the reports read, so each test starts from nothing. */
export async function clear_report_tables() {
  await clear_recorded_data(await get_database());
}
