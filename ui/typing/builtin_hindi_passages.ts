import type { BuiltinPassage } from "./passage_catalogue";

/** The Hindi passages every database is given, in catalogue order; contents are legacy font-encoded. */
export const BUILTIN_HINDI_PASSAGES: readonly BuiltinPassage[] = [];
