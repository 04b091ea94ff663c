import type { DatabaseHandle } from "@/platform/database";

const ID_COLUMN = "id INTEGER PRIMARY KEY AUTOINCREMENT";

// The score of one attempt, stored alike for exams and practice.
const SCORE_COLUMNS = [
  "gross_wpm REAL",
  "net_wpm REAL",
  "total_characters INTEGER",
  "correct_characters INTEGER",
  "incorrect_characters INTEGER",
  "accuracy_percentage REAL",
] as const;

/** Table definitions in creation order; column order is the order in the database. */
/** NULL while the result counts; the time it was set aside when its attempt was re-opened. */
export const RESULT_SUPERSEDED_COLUMN = "superseded_on TEXT";

/** Whether candidates may pause the test, and its limits (NULL: no limit). */
export const TEST_PAUSE_COLUMNS = [
  "pause_allowed INTEGER DEFAULT 1",
  "pause_max_count INTEGER",
  "pause_max_minutes INTEGER",
];

/** How a test's Hindi candidates type, and whether they may see the keyboard's chart before starting. */
export const TEST_KEYBOARD_COLUMNS = ["hindi_keyboard TEXT DEFAULT 'legacy'", "keyboard_chart_before_exam INTEGER"];

export const TABLE_DEFINITIONS: ReadonlyArray<readonly [string, readonly string[]]> = [
  ["settings", ["setting_key TEXT PRIMARY KEY", "setting_value TEXT"]],
  ["question_paper", [ID_COLUMN, "paper_name TEXT", "language TEXT", "content TEXT", "created_at TEXT"]],
  [
    "test_master",
    [
      ID_COLUMN,
      "test_name TEXT",
      "test_date TEXT",
      "duration_minutes INTEGER",
      "time_display_mode TEXT",
      "question_paper_id INTEGER",
      "evaluation_rules_id TEXT DEFAULT 'standard'",
      "qualifying_limits TEXT",
      ...TEST_PAUSE_COLUMNS,
      "backspace_mode TEXT",
      "highlight_current_word INTEGER",
      "colour_mistakes INTEGER",
      "lock_after_last_word INTEGER",
      ...TEST_KEYBOARD_COLUMNS,
    ],
  ],
  ["test_batch", [ID_COLUMN, "test_id INTEGER", "batch_name TEXT", "batch_start_time TEXT", "batch_end_time TEXT"]],
  ["test_invigilator", [ID_COLUMN, "test_id INTEGER", "invigilator_name TEXT", "post_name TEXT"]],
  [
    "candidate",
    [
      ID_COLUMN,
      "roll_number TEXT",
      "name_english TEXT",
      "name_hindi TEXT",
      "mobile_number TEXT",
      "place_name TEXT",
      "batch_id INTEGER",
      "language TEXT",
      "password_hash TEXT",
      "remark TEXT",
      "extra_minutes INTEGER NOT NULL DEFAULT 0",
    ],
  ],
  [
    "exam_session",
    [
      ID_COLUMN,
      "candidate_id INTEGER",
      "test_id INTEGER",
      "batch_id INTEGER",
      "start_time TEXT",
      "end_time TEXT",
      "remaining_seconds INTEGER",
      "status TEXT",
    ],
  ],
  [
    "exam_autosave",
    [
      ID_COLUMN,
      "session_id INTEGER",
      "typed_text TEXT",
      "cursor_position INTEGER",
      "remaining_seconds INTEGER",
      "saved_at TEXT",
    ],
  ],
  [
    "result",
    [
      ID_COLUMN,
      "session_id INTEGER",
      ...SCORE_COLUMNS,
      "completed_on TEXT",
      "typed_text TEXT",
      RESULT_SUPERSEDED_COLUMN,
    ],
  ],
  ["practice_master", [ID_COLUMN, "title TEXT", "language TEXT", "content TEXT", "difficulty_level TEXT"]],
  [
    "practice_result",
    [
      ID_COLUMN,
      "passage_id INTEGER",
      "passage_title TEXT",
      "language TEXT",
      "typist_name TEXT",
      "duration_seconds INTEGER",
      "elapsed_seconds INTEGER",
      ...SCORE_COLUMNS,
      "completed_on TEXT",
      "candidate_id INTEGER",
    ],
  ],
  ["candidate_exam", [ID_COLUMN, "candidate_id INTEGER", "test_id INTEGER", "batch_id INTEGER", "status TEXT"]],
  // One result's evaluation under one rule set; a re-evaluation adds a row, the earlier ones stay.
  [
    "result_evaluation",
    [
      ID_COLUMN,
      "result_id INTEGER",
      "rules_id TEXT",
      "rules_version INTEGER",
      "origin TEXT",
      "error_percent REAL",
      "speed_wpm REAL",
      "final_mistakes REAL",
      "qualified INTEGER",
      "needs_review INTEGER",
      "evaluation_json TEXT",
      "evaluated_on TEXT",
    ],
  ],
  // Every pause of an exam attempt: when it began and, once resumed, when it ended.
  ["exam_pause", [ID_COLUMN, "session_id INTEGER", "paused_at TEXT", "resumed_at TEXT"]],
  // This database's own seat: one row, made with the database; the host adds its machine identity and key.
  [
    "seat_identity",
    ["seat_id TEXT PRIMARY KEY", "seat_name TEXT", "machine_id TEXT", "public_key TEXT", "created_at TEXT"],
  ],
  // Seats whose packs this database has taken in, with the key each was first seen with.
  [
    "known_seat",
    [
      "seat_id TEXT PRIMARY KEY",
      "seat_name TEXT",
      "public_key TEXT",
      "first_seen_at TEXT",
      "last_pack_at TEXT",
      "results_count INTEGER",
    ],
  ],
];

/** Tables whose rows travel between seats in packs, each row known everywhere by its `global_id`. */
export const TRAVELLING_TABLES: readonly string[] = [
  "question_paper",
  "test_master",
  "test_batch",
  "test_invigilator",
  "candidate",
  "candidate_exam",
  "exam_session",
  "exam_autosave",
  "result",
  "result_evaluation",
  "exam_pause",
  "practice_result",
];

/** The set-up a centre pack carries: each row remembers the centre seat it came from (empty when made here). */
export const CENTRE_TABLES: readonly string[] = [
  "question_paper",
  "test_master",
  "test_batch",
  "test_invigilator",
  "candidate",
  "candidate_exam",
];

/** Travelling tables a seat keeps changing (results and their trail): each change raises the row's `revision`. */
export const REVISED_TABLES: readonly string[] = [
  "exam_session",
  "exam_autosave",
  "result",
  "result_evaluation",
  "exam_pause",
  "practice_result",
];

/** Tables whose rows name the seat that made them. */
export const SEAT_STAMPED_TABLES: readonly string[] = ["exam_session", "result", "practice_result"];

export const TABLE_NAMES: readonly string[] = TABLE_DEFINITIONS.map(([name]) => name);

/**
 * Creates each missing table, all in one transaction (one call, one disk sync on a first run); existing tables are
 * left as they are.
 */
export async function create_tables(db: DatabaseHandle): Promise<void> {
  await db.batch(
    TABLE_DEFINITIONS.map(([name, columns]) => ({
      query: `CREATE TABLE IF NOT EXISTS ${name} (${columns.join(", ")})`,
    })),
  );
}
