// Rows for the reports screen, written with the sqlite3 program into a migrated typingtest.db.
import { execFileSync } from "node:child_process";

const FIRST_NAMES = ["Asha", "Ravi", "Sunita", "Mohan", "Geeta", "Imran", "Kavita", "Deepak", "Pooja", "Arjun"];
const LAST_NAMES = ["Sharma", "Verma", "Gupta", "Meena", "Khan", "Joshi", "Singh", "Yadav"];
const PLACES = ["Jaipur", "Ajmer", "Kota", "Udaipur", "Bikaner", "Alwar"];
const BATCH_NAMES = ["Batch One", "Batch Two", "Batch Three"];

const quote = (text) => `'${String(text).replaceAll("'", "''")}'`;

/**
 * SQL for `tests` tests of three batches each and `results` candidates with a submitted exam spread over them,
 * `assigned_extra` more assignments per test still pending, and `practice` practice attempts.
 */
export function reports_seed_sql({ tests = 2, results = 100, practice = 0, assigned_extra = 0, typed_chars = 44 }) {
  const lines = ["BEGIN;"];
  const typed = quote(
    "The quick brown fox jumps over the lazy dog. ".repeat(Math.ceil(typed_chars / 45)).slice(0, typed_chars),
  );
  let batch_id = 0;
  const batches = [];
  for (let t = 1; t <= tests; t++) {
    lines.push(
      `INSERT INTO test_master (id, test_name, test_date, duration_minutes, time_display_mode) VALUES (${t}, ${quote(
        `Typing Test ${t}`,
      )}, '2026-03-${String(t + 4).padStart(2, "0")}', 10, 'mmss');`,
    );
    lines.push(
      `INSERT INTO test_invigilator (test_id, invigilator_name, post_name) VALUES (${t}, 'R. Sharma', 'Supervisor'), (${t}, 'A. Gupta', 'Clerk');`,
    );
    BATCH_NAMES.forEach((name, index) => {
      batch_id++;
      batches.push({ id: batch_id, test_id: t });
      lines.push(
        `INSERT INTO test_batch (id, test_id, batch_name, batch_start_time, batch_end_time) VALUES (${batch_id}, ${t}, ${quote(
          name,
        )}, '${String(9 + index * 2).padStart(2, "0")}:00', '${String(10 + index * 2).padStart(2, "0")}:00');`,
      );
    });
  }
  for (let i = 1; i <= results; i++) {
    const batch = batches[i % batches.length];
    const roll = String(Math.ceil(i / batches.length)).padStart(3, "0");
    const name = `${FIRST_NAMES[i % FIRST_NAMES.length]} ${LAST_NAMES[(i * 7) % LAST_NAMES.length]}`;
    const net = 20 + ((i * 37) % 400) / 10;
    const accuracy = 85 + ((i * 13) % 150) / 10;
    const language = i % 4 === 0 ? "Hindi" : "English";
    lines.push(
      `INSERT INTO candidate (id, roll_number, name_english, name_hindi, place_name, batch_id, language, password_hash) VALUES (${i}, '${roll}', ${quote(
        name,
      )}, NULL, ${quote(PLACES[i % PLACES.length])}, ${batch.id}, '${language}', 'x');`,
      `INSERT INTO candidate_exam (candidate_id, test_id, batch_id, status) VALUES (${i}, ${batch.test_id}, ${batch.id}, 'Completed');`,
      `INSERT INTO exam_session (id, candidate_id, test_id, batch_id, start_time, end_time, remaining_seconds, status) VALUES (${i}, ${i}, ${batch.test_id}, ${batch.id}, '2026-03-05T04:00:00.000Z', '2026-03-05T04:10:00.000Z', 0, 'Completed');`,
      `INSERT INTO result (session_id, gross_wpm, net_wpm, total_characters, correct_characters, incorrect_characters, accuracy_percentage, completed_on, typed_text) VALUES (${i}, ${(
        net + 2.5
      ).toFixed(2)}, ${net.toFixed(2)}, 2000, 1900, 100, ${accuracy.toFixed(2)}, '2026-03-05T04:${String(
        10 + (i % 50),
      ).padStart(2, "0")}:00.000Z', ${typed});`,
    );
  }
  for (let t = 1; t <= tests; t++)
    for (let k = 0; k < assigned_extra; k++)
      lines.push(
        `INSERT INTO candidate_exam (candidate_id, test_id, batch_id, status) VALUES (0, ${t}, NULL, 'Pending');`,
      );
  for (let p = 1; p <= practice; p++) {
    const net = 15 + ((p * 29) % 400) / 10;
    lines.push(
      `INSERT INTO practice_result (passage_id, passage_title, language, typist_name, duration_seconds, elapsed_seconds, gross_wpm, net_wpm, total_characters, correct_characters, incorrect_characters, accuracy_percentage, completed_on) VALUES (1, ${quote(
        `Practice passage ${(p % 12) + 1}`,
      )}, 'English', ${quote(p % 5 === 0 ? "" : FIRST_NAMES[p % FIRST_NAMES.length])}, ${p % 3 === 0 ? 0 : 300}, ${
        60 + (p % 240)
      }, ${(net + 3).toFixed(2)}, ${net.toFixed(2)}, 800, 760, 40, ${(88 + (p % 12)).toFixed(2)}, '2026-03-0${
        1 + (p % 9)
      }T0${p % 10}:15:00.000Z');`,
    );
  }
  lines.push("COMMIT;");
  return lines.join("\n");
}

/** Runs the seed on the database file (the program must have migrated it already). */
export function seed_reports(database_file, options) {
  execFileSync("sqlite3", [database_file], { input: reports_seed_sql(options) });
}
