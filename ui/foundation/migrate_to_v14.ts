import type { DatabaseHandle } from "@/platform/database";

/**
 * Indexes for the busy centre's lists: the candidate list joins each candidate to their assignments, and the
 * results report filters and sums the scores of thousands of results, whose rows are wide with their typed texts;
 * the scores' own index lets it read them without those rows; it also looks up each result's newest evaluation.
 * Indexes only: rows keep their shape. One call, one disk sync.
 */
export async function migrate_to_v14(db: DatabaseHandle): Promise<void> {
  await db.batch([
    { query: "CREATE INDEX IF NOT EXISTS candidate_exam_by_candidate ON candidate_exam (candidate_id)" },
    {
      query:
        "CREATE INDEX IF NOT EXISTS result_scores_by_session " +
        "ON result (session_id, superseded_on, seat_id, net_wpm, accuracy_percentage)",
    },
    { query: "CREATE INDEX IF NOT EXISTS result_evaluation_by_result ON result_evaluation (result_id, rules_id)" },
  ]);
}
