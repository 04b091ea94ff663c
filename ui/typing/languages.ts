/** The two languages, in the order every language choice offers them. */
export const LANGUAGE_CHOICES = ["English", "Hindi"] as const;

export type Language = (typeof LANGUAGE_CHOICES)[number];

/** Hindi text is the legacy 8-bit font encoding; only these fonts draw it as Devanagari. */
export const LEGACY_HINDI_FONT_STACK = "'Devlys 010', 'Kruti Dev 010', sans-serif";

/** English passages and typing boxes use the system's monospace font. */
export const MONOSPACE_FONT_STACK =
  "ui-monospace, SFMono-Regular, Menlo, Monaco, Consolas, 'Liberation Mono', 'Courier New', monospace";

export function is_hindi(language: string): boolean {
  return language.toLowerCase() === "hindi";
}
