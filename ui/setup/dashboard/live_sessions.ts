import { get_database } from "@/platform/database";

/** A candidate whose exam is under way or paused on this machine, as last saved. */
export interface LiveSessionRow {
  session_id: number;
  roll_number: string;
  name_english: string;
  /** Null once the batch is deleted. */
  batch_name: string | null;
  status: "In Progress" | "Paused";
  /** The smaller of the session's and the autosave's seconds left; null when neither is known. */
  remaining_seconds: number | null;
  /** The last autosave; null before the first. */
  saved_at: string | null;
}

// One JSON text for every unfinished session: the caller compares it with the last one and does nothing more when
// nothing changed. The status index keeps the look-up to the few unfinished sessions of a busy centre. Sessions
// collected from other seats, or moved away from this one, are not running here.
const LIVE_SESSIONS_SELECT = `SELECT json_group_array(json_array(session_id, roll_number, name_english, batch_name,
    status, remaining_seconds, saved_at)) AS rows
  FROM (SELECT s.id AS session_id, c.roll_number, c.name_english, tb.batch_name, s.status,
      CASE WHEN s.remaining_seconds IS NULL THEN a.remaining_seconds
        WHEN a.remaining_seconds IS NULL THEN s.remaining_seconds
        ELSE MIN(s.remaining_seconds, a.remaining_seconds) END AS remaining_seconds,
      a.saved_at
    FROM exam_session s
    JOIN candidate c ON c.id = s.candidate_id
    LEFT JOIN test_batch tb ON tb.id = s.batch_id
    LEFT JOIN exam_autosave a ON a.session_id = s.id
    WHERE s.status IN ('In Progress', 'Paused') AND s.moved_at IS NULL
      AND (s.seat_id IS NULL OR s.seat_id = (SELECT seat_id FROM seat_identity LIMIT 1))
    ORDER BY c.roll_number, s.id)`;

/** The unfinished sessions as one text, cheap to compare between two looks. */
export async function read_live_sessions_text(): Promise<string> {
  const db = await get_database();
  const [row] = await db.select<{ rows: string }>(LIVE_SESSIONS_SELECT);
  return row?.rows ?? "[]";
}

export function parse_live_sessions(text: string): LiveSessionRow[] {
  return (JSON.parse(text) as unknown[][]).map((v) => ({
    session_id: v[0] as number,
    roll_number: v[1] as string,
    name_english: v[2] as string,
    batch_name: v[3] as string | null,
    status: v[4] as LiveSessionRow["status"],
    remaining_seconds: v[5] === null ? null : Number(v[5]),
    saved_at: v[6] as string | null,
  }));
}
