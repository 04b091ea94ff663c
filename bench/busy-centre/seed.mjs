// A busy centre, written with the sqlite3 program into a migrated typingtest.db: 12 tests of three batches, 2,000
// candidates each assigned to 5 tests (10,000 assignments), every assignment completed with a stored result whose
// typed text runs to 2,500 characters and that was evaluated on submit under its test's rules (the stored evaluation
// keeps the passage, as the program's does), an English and a Hindi paper, and 40 retakes under way with their
// autosaves.
import { execFileSync } from "node:child_process";

const TESTS = 12;
const CANDIDATES = 2000;
const TESTS_PER_CANDIDATE = 5;
const TYPED_CHARS = 2500;
const LIVE_SESSIONS = 40;

const quote = (value) => `'${value.replaceAll("'", "''")}'`;
const text = (length) =>
  "The quick brown fox jumps over the lazy dog. ".repeat(Math.ceil(length / 45)).slice(0, length);

export const BUSY_CENTRE_SQL = `BEGIN;
WITH RECURSIVE t(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM t WHERE i < ${TESTS})
INSERT INTO test_master (id, test_name, test_date, duration_minutes, time_display_mode)
  SELECT i, 'Typing Test ' || i, printf('2026-03-%02d', i + 4), 10, 'mmss' FROM t;
WITH RECURSIVE b(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM b WHERE i < ${TESTS * 3})
INSERT INTO test_batch (id, test_id, batch_name, batch_start_time, batch_end_time)
  SELECT i, (i - 1) / 3 + 1, CASE (i - 1) % 3 WHEN 0 THEN 'Batch One' WHEN 1 THEN 'Batch Two' ELSE 'Batch Three' END,
    printf('%02d:00', 9 + ((i - 1) % 3) * 2), printf('%02d:00', 10 + ((i - 1) % 3) * 2) FROM b;
INSERT INTO test_invigilator (test_id, invigilator_name, post_name)
  SELECT id, 'R. Sharma', 'Supervisor' FROM test_master UNION ALL SELECT id, 'A. Gupta', 'Clerk' FROM test_master;
INSERT INTO question_paper (paper_name, language, content, created_at) VALUES
  ('Set A', 'English', ${quote(text(TYPED_CHARS))}, '2026-03-01T09:00:00.000Z'),
  ('Set B', 'Hindi', ${quote("Hkkjr ,d fo'kky ns'k gSA ".repeat(100))}, '2026-03-01T09:00:00.000Z');
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ${CANDIDATES})
INSERT INTO candidate (id, roll_number, name_english, name_hindi, mobile_number, place_name, batch_id, language,
    password_hash, remark)
  SELECT i, printf('%03d', (i - 1) % 999 + 1), 'Candidate ' || i, NULL, '9000000000',
    CASE i % 3 WHEN 0 THEN 'Jaipur' WHEN 1 THEN 'Kota' ELSE 'Ajmer' END, NULL,
    CASE i % 4 WHEN 0 THEN 'Hindi' ELSE 'English' END, 'x', CASE i % 5 WHEN 0 THEN 'front row' ELSE '' END FROM n;
WITH RECURSIVE k(j) AS (SELECT 0 UNION ALL SELECT j + 1 FROM k WHERE j < ${TESTS_PER_CANDIDATE - 1}),
  a(candidate_id, test_id) AS (SELECT c.id, (c.id - 1 + k.j) % ${TESTS} + 1 FROM candidate c, k)
INSERT INTO candidate_exam (candidate_id, test_id, batch_id, status)
  SELECT candidate_id, test_id, (test_id - 1) * 3 + candidate_id % 3 + 1, 'Completed' FROM a ORDER BY candidate_id, test_id;
INSERT INTO exam_session (id, candidate_id, test_id, batch_id, start_time, end_time, remaining_seconds, status)
  SELECT id, candidate_id, test_id, batch_id, '2026-03-05T04:00:00.000Z', '2026-03-05T04:10:00.000Z', 0, 'Completed'
  FROM candidate_exam;
INSERT INTO result (session_id, gross_wpm, net_wpm, total_characters, correct_characters, incorrect_characters,
    accuracy_percentage, completed_on, typed_text)
  SELECT id, 30 + id % 40 + 2.5, 30 + id % 40, ${TYPED_CHARS}, ${TYPED_CHARS - 100}, 100, 85 + id % 15,
    '2026-03-05T04:10:00.000Z', ${quote(text(TYPED_CHARS))} FROM exam_session;
-- Each result's evaluation on submit, most qualified, some not, a few needing review.
INSERT INTO result_evaluation (result_id, rules_id, rules_version, origin, error_percent, speed_wpm, final_mistakes,
    qualified, needs_review, evaluation_json, evaluated_on)
  SELECT id, 'standard', 1, 'submit', (id % 9) * 0.75, net_wpm, id % 9,
    CASE WHEN id % 17 = 0 THEN NULL WHEN id % 9 > 6 THEN 0 ELSE 1 END, id % 17 = 0,
    json_object('rules_id', 'standard', 'passage_text', ${quote(text(TYPED_CHARS))}, 'final_mistakes', id % 9),
    '2026-03-05T04:10:01.000Z' FROM result;
-- Forty candidates in the middle of a retake, as the dashboard's live view finds them.
INSERT INTO exam_session (candidate_id, test_id, batch_id, start_time, end_time, remaining_seconds, status)
  SELECT id, 1, 1, '2026-03-06T04:00:00.000Z', NULL, 300 + id, CASE id % 4 WHEN 0 THEN 'Paused' ELSE 'In Progress' END
  FROM candidate WHERE id <= ${LIVE_SESSIONS};
INSERT INTO exam_autosave (session_id, typed_text, cursor_position, remaining_seconds, saved_at)
  SELECT id, ${quote(text(TYPED_CHARS))}, ${TYPED_CHARS}, remaining_seconds - 5, '2026-03-06T04:05:00.000Z'
  FROM exam_session WHERE status <> 'Completed';
COMMIT;`;

/** Runs the seed on the database file (the program must have migrated it already). */
export function seed_busy_centre(database_file) {
  execFileSync("sqlite3", [database_file], { input: BUSY_CENTRE_SQL });
}
