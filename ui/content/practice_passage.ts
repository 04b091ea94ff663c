/** One row of `practice_master`. */
export interface PracticePassage {
  id: number;
  title: string;
  language: string;
  content: string;
  difficulty_level: string;
}

/** A compiled-in passage: a practice passage before it has a row id. */
export type BuiltinPassage = Omit<PracticePassage, "id">;
