// Importing results packs on the admin PC through the real host command group (the test bridge), against a floor:
// the same rows, read out of each pack beforehand, inserted by sqlite3 as a plain loop of INSERT statements in one
// transaction per pack, into a database of the same schema. The packs are made by real seats (each a host process
// with its own data folder and signing key) outside the timed part; rounds alternate the two sides on fresh
// databases so a change in the machine's load moves both.
import { execFileSync } from "node:child_process";
import { loadavg } from "node:os";
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { expect, it } from "vitest";
import type { DatabaseHandle } from "@/platform/database";
import { create_exam_session, submit_exam_result } from "@/exam/session/exam_records";
import { export_results_pack, import_results_packs } from "@/foundation/packs/seat_packs";
import { make_shared_folder, sqlite_rows, start_seat } from "@/testing/seats";

const PACKS = Number(process.env.PACKS ?? 200);
const RESULTS = Number(process.env.RESULTS ?? 40);
const ROUNDS = Number(process.env.ROUNDS ?? 2);

// Columns that hold a seat's own row ids; the floor moves them apart per pack, as the merge maps them.
const LOCAL_ID_COLUMNS = new Set(["id", "test_id", "batch_id", "candidate_id", "session_id", "result_id"]);

const SCORE = {
  gross_wpm: 40,
  net_wpm: 38,
  total_characters: 200,
  correct_characters: 195,
  incorrect_characters: 5,
  accuracy_percentage: 97.5,
};

/** A seat's day: its test, batch and candidates, each of whom takes the exam through the program's own records. */
async function seat_day(db: DatabaseHandle, seat_number: number): Promise<void> {
  const test = await db.execute(
    "INSERT INTO test_master (test_name, test_date, duration_minutes, time_display_mode) VALUES ($1, '2026-12-14', 10, 'mmss')",
    [`Typing ${seat_number}`],
  );
  const batch = await db.execute(
    "INSERT INTO test_batch (test_id, batch_name, batch_start_time, batch_end_time) VALUES ($1, 'Morning', '09:00', '09:30')",
    [test.lastInsertId],
  );
  for (let i = 0; i < RESULTS; i++) {
    const candidate = await db.execute(
      "INSERT INTO candidate (roll_number, name_english, batch_id, language, password_hash) VALUES ($1, $2, $3, 'English', 'sha256$aa$bb')",
      [String(i + 1).padStart(3, "0"), `Candidate ${seat_number}-${i}`, batch.lastInsertId],
    );
    const assignment = await db.execute(
      "INSERT INTO candidate_exam (candidate_id, test_id, batch_id, status) VALUES ($1, $2, $3, 'Not Started')",
      [candidate.lastInsertId, test.lastInsertId, batch.lastInsertId],
    );
    const session = await create_exam_session(candidate.lastInsertId, test.lastInsertId, batch.lastInsertId, 600);
    await db.execute("INSERT INTO exam_pause (session_id, paused_at, resumed_at) VALUES ($1, 'a', 'b')", [session.id]);
    await submit_exam_result(session, assignment.lastInsertId, 100, "The quick brown fox jumps over the lazy dog.", {
      ...SCORE,
      net_wpm: 20 + (i % 30),
    });
  }
}

/** The pack's carried rows as INSERT statements (sqlite3's own insert mode), one transaction for the pack. */
function pack_inserts(pack: string, offset: number): string {
  const tables = sqlite_rows<{ name: string }>(
    pack,
    "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT IN ('pack_info') AND name NOT LIKE 'sqlite%'",
  ).map(({ name }) => name);
  let script = "BEGIN;\n";
  for (const table of tables) {
    const columns = sqlite_rows<{ name: string }>(pack, `SELECT name FROM pragma_table_info('${table}')`);
    if (columns.length === 0) continue;
    const select = columns
      .map(({ name }) => (LOCAL_ID_COLUMNS.has(name) ? `"${name}" + ${offset} AS "${name}"` : `"${name}"`))
      .join(", ");
    script += execFileSync("sqlite3", [
      pack,
      ".headers on",
      `.mode insert ${table}`,
      `SELECT ${select} FROM "${table}" ORDER BY rowid`,
    ]).toString();
  }
  return script + "COMMIT;\n";
}

const load = () =>
  loadavg()
    .map((figure) => figure.toFixed(2))
    .join(" ");

it(`imports ${PACKS} results packs of ${RESULTS} results`, async () => {
  const folder = make_shared_folder();
  try {
    const packs: string[] = [];
    const made_from = Date.now();
    for (let number = 1; number <= PACKS; number++) {
      const seat = await start_seat(folder.path);
      try {
        await seat_day(await seat.use(), number);
        const path = join(folder.path, `seat-${String(number).padStart(3, "0")}.kestopack`);
        await export_results_pack(path);
        packs.push(path);
      } finally {
        await seat.host.stop();
      }
    }
    console.log(`made ${PACKS} packs by ${PACKS} seats in ${((Date.now() - made_from) / 1000).toFixed(0)} s`);
    const script = join(folder.path, "floor.sql");
    writeFileSync(script, packs.map((pack, index) => pack_inserts(pack, (index + 1) * 1_000_000)).join(""));

    const imports: number[] = [];
    const floors: number[] = [];
    for (let round = 0; round < ROUNDS; round++) {
      const sides = [
        async () => {
          // An admin PC of its own each round, so every pack is new to it.
          const admin = await start_seat(folder.path);
          try {
            await admin.use();
            const start = performance.now();
            const done = await import_results_packs(packs);
            imports.push(performance.now() - start);
            expect(done.filter((pack) => pack.refused !== null)).toEqual([]);
            const [{ results }] = sqlite_rows<{ results: number }>(
              admin.file,
              "SELECT COUNT(*) AS results FROM result",
            );
            expect(results).toBe(PACKS * RESULTS);
          } finally {
            await admin.host.stop();
          }
        },
        async () => {
          // A migrated database of the same schema, its host stopped, filled by sqlite3 alone.
          const target = join(folder.path, `floor-${round}.db`);
          const seat = await start_seat(folder.path);
          execFileSync("sqlite3", [seat.file, `.backup '${target}'`]);
          await seat.host.stop();
          const start = performance.now();
          execFileSync("sqlite3", ["-bail", target, `.read '${script}'`]);
          floors.push(performance.now() - start);
          const [{ results }] = sqlite_rows<{ results: number }>(target, "SELECT COUNT(*) AS results FROM result");
          expect(results).toBe(PACKS * RESULTS);
        },
      ];
      // The order alternates, so neither side always runs on the cooler machine.
      if (round % 2 === 1) sides.reverse();
      for (const side of sides) await side();
      console.log(
        `round ${round + 1}: import ${imports.at(-1)!.toFixed(0)} ms, floor ${floors.at(-1)!.toFixed(0)} ms, ` +
          `ratio ${(imports.at(-1)! / floors.at(-1)!).toFixed(2)}, load ${load()}`,
      );
    }
    const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)]!;
    console.log(
      `${PACKS} packs x ${RESULTS} results: import median ${median(imports).toFixed(0)} ms, ` +
        `floor median ${median(floors).toFixed(0)} ms, ratio ${(median(imports) / median(floors)).toFixed(2)} ` +
        `(goal <= 3), load average ${load()}`,
    );
  } finally {
    folder.remove();
  }
});
