import { get_database } from "@/platform/database";
import { get_centre_folder, list_centre_folder, type CentreFolderFile } from "@/platform/centre_folder";
import { moved_session_ids } from "./centre_folder_files";

/** A slow share delays the start of an exam by at most this much; its notices are then read another time. */
const NOTICE_WAIT_MS = 3000;

/**
 * Marks this seat's unfinished attempts that a spare seat has taken over as moved, so they can never also be
 * submitted here. Answers how many were marked.
 */
export async function apply_move_notices(files: readonly CentreFolderFile[]): Promise<number> {
  const moved = moved_session_ids(files);
  if (moved.length === 0) return 0;
  const db = await get_database();
  const { rowsAffected } = await db.execute(
    "UPDATE exam_session SET moved_at = $1 WHERE moved_at IS NULL AND status <> 'Completed'" +
      " AND seat_id = (SELECT seat_id FROM seat_identity LIMIT 1)" +
      " AND global_id IN (SELECT value FROM json_each($2))",
    [new Date().toISOString(), JSON.stringify(moved)],
  );
  return rowsAffected;
}

/** Reads the centre folder's move notices, if a folder is set and answers soon; never fails. */
export async function learn_moved_sessions(): Promise<void> {
  try {
    if ((await get_centre_folder()) === null) return;
    const listing = await Promise.race([
      list_centre_folder(),
      new Promise<null>((resolve) => setTimeout(() => resolve(null), NOTICE_WAIT_MS)),
    ]);
    if (listing?.reachable) await apply_move_notices(listing.files);
  } catch {
    // An unreachable folder never stops an exam: the notices are read again at the next start.
  }
}
