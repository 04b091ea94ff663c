import type { DatabaseHandle } from "@/platform/database";

/**
 * Indexes for the live view of the dashboard, which looks for the unfinished sessions and their last saves every few
 * seconds, and for the pause log, read per session at each start and summed per result in the reports. Indexes only:
 * rows keep their shape.
 */
export async function migrate_to_v11(db: DatabaseHandle): Promise<void> {
  await db.batch([
    { query: "CREATE INDEX IF NOT EXISTS exam_session_by_status ON exam_session (status)" },
    { query: "CREATE INDEX IF NOT EXISTS exam_pause_by_session ON exam_pause (session_id)" },
    { query: "CREATE INDEX IF NOT EXISTS exam_autosave_by_session ON exam_autosave (session_id)" },
  ]);
}
