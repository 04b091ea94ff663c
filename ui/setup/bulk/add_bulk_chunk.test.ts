import { beforeEach, describe, expect, it } from "vitest";
import { add_candidate, type CandidateInput } from "@/setup/candidates/candidate_records";
import { use_ready_database } from "@/testing/ready_database";
import { clear_recorded_data } from "@/testing/clear_tables";
import { error_text } from "@/platform/error_text";
import { add_bulk_chunk, type BulkCandidate } from "./add_bulk_chunk";

const fixture = use_ready_database();
const tests: { A: number; B: number } = { A: 0, B: 0 };
const batches: { A: number; B: number } = { A: 0, B: 0 };

async function seed(): Promise<void> {
  const db = fixture.db;
  await clear_recorded_data(db);
  await db.execute("DROP TRIGGER IF EXISTS refuse_candidate");
  for (const name of ["A", "B"] as const) {
    const test = await db.execute(
      "INSERT INTO test_master (test_name, test_date, duration_minutes, time_display_mode) VALUES ($1, $2, $3, $4)",
      [`Test ${name}`, "2026-12-20", 10, "mmss"],
    );
    tests[name] = test.lastInsertId;
    const batch = await db.execute(
      "INSERT INTO test_batch (test_id, batch_name, batch_start_time, batch_end_time) VALUES ($1, $2, $3, $4)",
      [test.lastInsertId, "Batch One", "09:00", "10:00"],
    );
    batches[name] = batch.lastInsertId;
  }
  // Roll 002 of test A is taken already.
  const held = await db.execute(
    "INSERT INTO candidate (roll_number, name_english, language, password_hash) VALUES ('002', 'Existing 002', 'English', 'x')",
  );
  await db.execute("INSERT INTO candidate_exam (candidate_id, test_id, batch_id, status) VALUES ($1, $2, $3, $4)", [
    held.lastInsertId,
    tests.A,
    batches.A,
    "Not Started",
  ]);
}

type Row = [
  roll: string | number,
  name: string,
  test?: "A" | "B",
  extra?: Partial<CandidateInput> & { hashed?: false },
];

function candidate([roll, name, test = "A", extra = {}]: Row): BulkCandidate {
  const { hashed, ...fields } = extra;
  return {
    input: {
      roll_number: String(roll),
      name_english: name,
      name_hindi: "",
      mobile_number: "9000000000",
      place_name: "Jaipur",
      language: "English",
      test_id: tests[test],
      batch_id: batches[test],
      password: "5072",
      remark: "",
      ...fields,
    } as CandidateInput,
    password_hash: hashed === false ? undefined : "pbkdf2-sha256$1$salt$hash",
  };
}

/** What the database holds afterwards: every candidate with their assignments' tests. */
async function stored() {
  return fixture.db.select(
    `SELECT c.roll_number, c.name_english, c.extra_minutes, group_concat(t.test_name) AS tests, count(ce.id) AS assignments
     FROM candidate c LEFT JOIN candidate_exam ce ON ce.candidate_id = c.id LEFT JOIN test_master t ON t.id = ce.test_id
     GROUP BY c.id ORDER BY c.id`,
  );
}

// Runs of rows, each added by one call in turn. The outcome must be what adding the rows one after another gives.
const CASES: { name: string; runs: Row[][]; refuse?: string }[] = [
  {
    name: "a roll held in the database fails its row; the rest are added",
    runs: [
      [
        ["001", "One"],
        ["2", "Two"],
        ["003", "Three"],
      ],
    ],
  },
  {
    name: "a roll repeated within a run: the first is added, the later names the first",
    runs: [
      [
        ["005", "First"],
        ["006", "Other"],
        ["5", "Second"],
        ["005", "Elsewhere", "B"],
      ],
    ],
  },
  {
    name: "a roll added by an earlier run fails in a later one",
    runs: [
      [["007", "Early"]],
      [
        ["008", "Next"],
        ["007", "Late"],
      ],
    ],
  },
  {
    name: "refused fields fail their rows only, and claim no roll",
    runs: [
      [
        ["000", "Zero roll"],
        ["009", "No password", "A", { password: "", hashed: false }],
        ["009", "Too long", "A", { extra_minutes: 61 }],
        ["009", "Kept", "A", { extra_minutes: 15 }],
        ["abc", "Letters"],
      ],
    ],
  },
  {
    name: "a run the database refuses is stored row by row, none half-stored",
    runs: [
      [
        ["010", "Before"],
        ["011", "Refused"],
        ["012", "After"],
        ["010", "Again"],
      ],
    ],
    refuse: "Refused",
  },
];

async function one_after_another(runs: Row[][]): Promise<(string | null)[]> {
  const outcome: (string | null)[] = [];
  for (const row of runs.flat()) {
    const { input, password_hash } = candidate(row);
    try {
      await add_candidate(input, password_hash);
      outcome.push(null);
    } catch (failure) {
      outcome.push(error_text(failure));
    }
  }
  return outcome;
}

describe("add_bulk_chunk on a real database", () => {
  beforeEach(seed);

  it.each(CASES)("$name", async ({ runs, refuse }) => {
    const refusing = async () => {
      if (refuse)
        await fixture.db.execute(
          `CREATE TRIGGER refuse_candidate BEFORE INSERT ON candidate WHEN NEW.name_english = '${refuse}' ` +
            "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END",
        );
    };
    await refusing();
    const expected = await one_after_another(runs);
    const expected_rows = await stored();
    await seed();
    await refusing();

    const outcome: (string | null)[] = [];
    for (const run of runs) outcome.push(...(await add_bulk_chunk(run.map(candidate))));

    expect(outcome).toEqual(expected);
    expect(await stored()).toEqual(expected_rows);
    // Every candidate stored has exactly one assignment.
    expect((await stored()).every((row) => (row as { assignments: number }).assignments === 1)).toBe(true);
    if (refuse) expect(outcome.filter((text) => text?.includes("refused by the test"))).toHaveLength(1);
  });
});
