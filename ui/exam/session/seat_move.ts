import { get_database } from "@/platform/database";
import { write_centre_notice } from "@/platform/centre_folder";
import { move_notice_name } from "@/foundation/centre/centre_folder_files";
import { learn_moved_sessions } from "@/foundation/centre/move_notices";
import { write_results_to_centre_folder } from "@/foundation/centre/centre_results_writer";

export const MOVED_AWAY_TEXT = "This exam has moved to another seat. Please continue it there.";

/** Reads the centre folder's move notices, then whether the candidate's attempt at the test moved to another seat. */
export async function attempt_moved_away(candidate_id: number, test_id: number): Promise<boolean> {
  await learn_moved_sessions();
  const db = await get_database();
  const rows = await db.select(
    "SELECT id FROM exam_session WHERE candidate_id = $1 AND test_id = $2 AND moved_at IS NOT NULL" +
      " AND status <> 'Completed' AND NOT EXISTS (SELECT 1 FROM exam_session later WHERE later.candidate_id = $1" +
      " AND later.test_id = $2 AND later.id > exam_session.id)",
    [candidate_id, test_id],
  );
  return rows.length > 0;
}

/**
 * An attempt begun on another seat (its results pack imported here) continues on this one: the session becomes this
 * seat's, the centre folder learns that it moved, so the failed seat can never also submit it, and gets this seat's
 * results pack at once. Nothing is done for an attempt begun here.
 */
export async function take_over_attempt(session_id: number): Promise<void> {
  const db = await get_database();
  const [session] = await db.select<{ global_id: string; here: number }>(
    "SELECT global_id, seat_id IS (SELECT seat_id FROM seat_identity LIMIT 1) AS here FROM exam_session WHERE id = $1",
    [session_id],
  );
  if (!session || session.here) return;
  await db.execute("UPDATE exam_session SET seat_id = (SELECT seat_id FROM seat_identity LIMIT 1) WHERE id = $1", [
    session_id,
  ]);
  try {
    await write_centre_notice(move_notice_name(session.global_id));
  } catch {
    // No folder or none reachable: the admin's merge still keeps the newer copy of the attempt.
  }
  void write_results_to_centre_folder();
}
