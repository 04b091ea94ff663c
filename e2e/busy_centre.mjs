// A centre with long lists, written straight into the program's database by sqlite3 (the screens under test read
// it; adding hundreds of rows through the screens would only make the tests slow), and the program opened on it.
import { join } from "node:path";
import { launch_app, wait_for_text } from "./harness.mjs";
import { sign_in_admin } from "./page_actions.mjs";
import { sqlite } from "./sqlite_reader.mjs";

/** `count` candidates with ids 1…count and roll numbers 001…, in English; `place`, when given, as their place. */
export function numbered_candidates(count, { place } = {}) {
  const [place_column, place_value] = place === undefined ? ["", ""] : [" place_name,", ` '${place}',`];
  return `WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ${count})
INSERT INTO candidate (id, roll_number, name_english, mobile_number,${place_column} language, password_hash, remark)
  SELECT i, printf('%03d', i), 'Candidate ' || i, '9000000000',${place_value} 'English', 'x', '' FROM n;`;
}

/** One test (id 1) of one batch (id 1), and `count` numbered candidates assigned to it with `status`. */
export function one_batch(count, { status, place } = {}) {
  return `INSERT INTO test_master (id, test_name, test_date, duration_minutes, time_display_mode)
  VALUES (1, 'Morning Test', '2026-03-05', 10, 'mmss');
INSERT INTO test_batch (id, test_id, batch_name, batch_start_time, batch_end_time)
  VALUES (1, 1, 'Batch One', '09:00', '10:00');
${numbered_candidates(count, { place })}
INSERT INTO candidate_exam (candidate_id, test_id, batch_id, status) SELECT id, 1, 1, '${status}' FROM candidate;`;
}

/** After one_batch: every candidate's exam of test 1 submitted, with a result of the same id (net 30 wpm). */
export const SUBMITTED_RESULTS = `INSERT INTO exam_session (id, candidate_id, test_id, batch_id, start_time, end_time,
    remaining_seconds, status)
  SELECT id, id, 1, 1, '2026-03-05T04:00:00.000Z', '2026-03-05T04:10:00.000Z', 0, 'Completed' FROM candidate;
INSERT INTO result (id, session_id, gross_wpm, net_wpm, total_characters, correct_characters, incorrect_characters,
    accuracy_percentage, completed_on, typed_text)
  SELECT id, id, 32, 30, 500, 480, 20, 96, '2026-03-05T04:10:00.000Z', 'typed' FROM exam_session;`;

/**
 * Launches the program, writes `statements` (run in one transaction) into its database once the main menu is up,
 * and signs the admin in. Resolves with the app and its database file.
 */
export async function launch_busy_centre(statements) {
  const app = await launch_app();
  try {
    await wait_for_text(app.driver, "Typing test and practice", 20000);
    const database = join(app.data_folder, "typingtest.db");
    sqlite(database, `BEGIN;\n${statements}\nCOMMIT;`);
    await sign_in_admin(app.driver);
    return { app, database };
  } catch (error) {
    await app.close();
    throw error;
  }
}
