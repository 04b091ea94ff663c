// Practice passages (shared by every candidate) and the stored practice attempts.
import { get_database } from "@/platform/database";
import type { TypingResult } from "@/typing/scorer";
import type { PracticePassage } from "@/content/practice_passage";
import { check_typing_text } from "@/typing/text_limits";
import { is_whitespace_code } from "@/typing/word_aligner";

export const DIFFICULTY_LEVELS = ["Easy", "Medium", "Hard"] as const;

/** What a candidate enters for a passage. */
export type PracticePassageFields = Omit<PracticePassage, "id">;

/** One stored practice attempt; a higher id is a later attempt. */
export interface PracticeResultRow extends TypingResult {
  id: number;
  /** Kept when the passage is deleted later. */
  passage_id: number;
  /** Null when nobody was logged in. */
  candidate_id: number | null;
  passage_title: string;
  language: string;
  typist_name: string;
  /** The chosen limit; 0 means no limit. */
  duration_seconds: number;
  elapsed_seconds: number;
  /** ISO-8601 UTC with milliseconds. */
  completed_on: string;
}

export type PracticeResultRecord = Omit<PracticeResultRow, "id" | "completed_on">;

export const PASSAGE_TITLE_MISSING = "Give the passage a title.";
export const PASSAGE_TEXT_EMPTY = "The passage text is empty.";

/** The word aligner's whitespace set, so what counts as blank here is what separates words there. */
function trim_whitespace(text: string): string {
  let start = 0;
  let end = text.length;
  while (start < end && is_whitespace_code(text.charCodeAt(start))) start++;
  while (end > start && is_whitespace_code(text.charCodeAt(end - 1))) end--;
  return text.slice(start, end);
}

/** Language, then level (unknown levels last), then title in byte order. */
export async function list_practice_passages(): Promise<PracticePassage[]> {
  const db = await get_database();
  return db.select<PracticePassage>(
    "SELECT id, title, language, content, difficulty_level FROM practice_master " +
      "ORDER BY language ASC, " +
      "CASE difficulty_level WHEN 'Easy' THEN 0 WHEN 'Medium' THEN 1 WHEN 'Hard' THEN 2 ELSE 3 END ASC, " +
      "title ASC",
  );
}

/** Fails with the first rule broken; the title is checked first. */
export function validate_passage(fields: Pick<PracticePassageFields, "title" | "content">): void {
  if (trim_whitespace(fields.title) === "") throw new Error(PASSAGE_TITLE_MISSING);
  if (trim_whitespace(fields.content) === "") throw new Error(PASSAGE_TEXT_EMPTY);
  check_typing_text(fields.content, "passage");
}

/** The title is stored trimmed; the text exactly as given. */
function passage_values(fields: PracticePassageFields): string[] {
  validate_passage(fields);
  return [trim_whitespace(fields.title), fields.language, fields.content, fields.difficulty_level];
}

/** Returns the new passage's id. */
export async function add_practice_passage(
  title: string,
  language: string,
  content: string,
  difficulty_level: string,
): Promise<number> {
  const values = passage_values({ title, language, content, difficulty_level });
  const db = await get_database();
  const { lastInsertId } = await db.execute(
    "INSERT INTO practice_master (title, language, content, difficulty_level) VALUES ($1, $2, $3, $4)",
    values,
  );
  return lastInsertId;
}

/** A passage deleted meanwhile is left alone without an error. */
export async function update_practice_passage(id: number, fields: PracticePassageFields): Promise<void> {
  const values = passage_values(fields);
  const db = await get_database();
  await db.execute("UPDATE practice_master SET title=$1, language=$2, content=$3, difficulty_level=$4 WHERE id=$5", [
    ...values,
    id,
  ]);
}

/** The passage's results stay in the history. */
export async function delete_practice_passage(id: number): Promise<void> {
  const db = await get_database();
  await db.execute("DELETE FROM practice_master WHERE id = $1", [id]);
}

export async function save_practice_result(record: PracticeResultRecord): Promise<void> {
  const db = await get_database();
  await db.execute(
    "INSERT INTO practice_result (passage_id, candidate_id, passage_title, language, typist_name, " +
      "duration_seconds, elapsed_seconds, gross_wpm, net_wpm, total_characters, correct_characters, " +
      "incorrect_characters, accuracy_percentage, completed_on) " +
      "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14)",
    [
      record.passage_id,
      record.candidate_id,
      record.passage_title,
      record.language,
      record.typist_name,
      record.duration_seconds,
      record.elapsed_seconds,
      record.gross_wpm,
      record.net_wpm,
      record.total_characters,
      record.correct_characters,
      record.incorrect_characters,
      record.accuracy_percentage,
      new Date().toISOString(),
    ],
  );
}

/** The newest attempts first. */
export async function list_practice_results(limit = 500): Promise<PracticeResultRow[]> {
  const db = await get_database();
  return db.select<PracticeResultRow>("SELECT * FROM practice_result ORDER BY id DESC LIMIT $1", [limit]);
}
