// The built-in practice passages and the seeding steps that the schema migrations run.
import type { DatabaseHandle } from "@/platform/database";
import { BUILTIN_ENGLISH_PASSAGES } from "./builtin_english_passages";
import { BUILTIN_HINDI_PASSAGES } from "./builtin_hindi_passages";
import type { BuiltinPassage } from "./practice_passage";

/** Hindi passages of an earlier release that the catalogue no longer carries. */
export const RETIRED_HINDI_PASSAGE_TITLES: readonly string[] = [
  "दिनचर्या (Daily Routine)",
  "अभ्यास का महत्व (The Value of Practice)",
  "कार्यालय पत्र (Office Letter)",
];

/** Inserts the passages one statement at a time, fields exactly as given; stops at the first failure. */
export async function insert_practice_passages(db: DatabaseHandle, passages: readonly BuiltinPassage[]): Promise<void> {
  for (const passage of passages) {
    await db.execute(
      "INSERT INTO practice_master (title, language, content, difficulty_level) VALUES ($1, $2, $3, $4)",
      [passage.title, passage.language, passage.content, passage.difficulty_level],
    );
  }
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
  for (const title of RETIRED_HINDI_PASSAGE_TITLES) {
    await db.execute("DELETE FROM practice_master WHERE title = $1 AND lower(language) = 'hindi'", [title]);
  }
  const rows = await db.select<{ title: unknown }>("SELECT title FROM practice_master WHERE lower(language) = 'hindi'");
  const present = new Set(rows.map((row) => row.title));
  await insert_practice_passages(
    db,
    passages.filter((passage) => !present.has(passage.title)),
  );
}
