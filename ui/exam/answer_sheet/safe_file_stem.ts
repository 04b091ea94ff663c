/**
 * A text cleaned for use in a file name: trimmed, each run of blanks one "_", then only ASCII letters, digits, "_"
 * and "-" kept. Gives the fallback when nothing is left, or only the underscores between removed words.
 */
export function safe_file_stem(text: string, fallback = "file"): string {
  const stem = text
    .trim()
    .replace(/\s+/g, "_")
    .replace(/[^A-Za-z0-9_-]/g, "");
  return /^_*$/.test(stem) ? fallback : stem;
}
