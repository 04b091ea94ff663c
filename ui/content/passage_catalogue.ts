// The built-in practice passages and the seeding steps that the schema migrations run.
import type { BatchStatement, DatabaseHandle } from "@/platform/database";
import { BUILTIN_ENGLISH_PASSAGES } from "./builtin_english_passages";
import { BUILTIN_HINDI_PASSAGES } from "./builtin_hindi_passages";
import type { BuiltinPassage } from "./practice_passage";

/** Hindi passages of an earlier release that the catalogue no longer carries. */
export const RETIRED_HINDI_PASSAGE_TITLES: readonly string[] = [
  "दिनचर्या (Daily Routine)",
  "अभ्यास का महत्व (The Value of Practice)",
  "कार्यालय पत्र (Office Letter)",
];

/** Inserts the passages in one transaction, fields exactly as given: all of them or, on a failure, none. */
export async function insert_practice_passages(db: DatabaseHandle, passages: readonly BuiltinPassage[]): Promise<void> {
  if (passages.length > 0) await db.batch(passages.map(passage_insert));
}

function passage_insert(passage: BuiltinPassage): BatchStatement {
  return {
    query: "INSERT INTO practice_master (title, language, content, difficulty_level) VALUES ($1, $2, $3, $4)",
    values: [passage.title, passage.language, passage.content, passage.difficulty_level],
  };
}

async function read_count(db: DatabaseHandle, query: string): Promise<number> {
  const rows = await db.select<{ n?: unknown }>(query);
  const count = Number(rows[0]?.n ?? 0);
  return Number.isFinite(count) ? count : 0;
}

/** Seeding of the step to version 2: the English passages, only into an empty passage table. */
export async function seed_english_passages_when_empty(
  db: DatabaseHandle,
  passages: readonly BuiltinPassage[] = BUILTIN_ENGLISH_PASSAGES,
): Promise<void> {
  if ((await read_count(db, "SELECT COUNT(*) AS n FROM practice_master")) === 0) {
    await insert_practice_passages(db, passages);
  }
}

/** Seeding of the step to version 4: the Hindi passages, only when no Hindi passage exists. */
export async function seed_hindi_passages_when_none(
  db: DatabaseHandle,
  passages: readonly BuiltinPassage[] = BUILTIN_HINDI_PASSAGES,
): Promise<void> {
  const hindi_count = await read_count(db, "SELECT COUNT(*) AS n FROM practice_master WHERE lower(language) = 'hindi'");
  if (hindi_count === 0) await insert_practice_passages(db, passages);
}

/** Seeding of the step to version 5: drops the retired Hindi titles and puts back every missing built-in title. */
export async function renew_builtin_hindi_passages(
  db: DatabaseHandle,
  passages: readonly BuiltinPassage[] = BUILTIN_HINDI_PASSAGES,
): Promise<void> {
  const rows = await db.select<{ title: unknown }>("SELECT title FROM practice_master WHERE lower(language) = 'hindi'");
  // The retired titles go in the same transaction as the missing ones come back, so they count as missing.
  const kept = new Set(
    rows.map((row) => row.title).filter((title) => !RETIRED_HINDI_PASSAGE_TITLES.includes(title as string)),
  );
  await db.batch([
    ...RETIRED_HINDI_PASSAGE_TITLES.map((title) => ({
      query: "DELETE FROM practice_master WHERE title = $1 AND lower(language) = 'hindi'",
      values: [title],
    })),
    ...passages.filter((passage) => !kept.has(passage.title)).map(passage_insert),
  ]);
}
