/** The two languages, in the order every language choice offers them. */
export const LANGUAGE_CHOICES = ["English", "Hindi"] as const;

export type Language = (typeof LANGUAGE_CHOICES)[number];

/** The program's own font for the legacy encoding, shipped with the page (ui/assets/fonts). */
export const LEGACY_HINDI_OWN_FONT = "Kesto Hindi Legacy";

/**
 * Hindi text is the legacy 8-bit font encoding; only these fonts draw it as Devanagari. The real legacy
 * fonts come first, so a machine that has them keeps them; every other machine draws it with our own.
 */
export const LEGACY_HINDI_FONT_STACK = `'Devlys 010', 'Kruti Dev 010', '${LEGACY_HINDI_OWN_FONT}', sans-serif`;

/** English passages and typing boxes use the system's monospace font. */
export const MONOSPACE_FONT_STACK =
  "ui-monospace, SFMono-Regular, Menlo, Monaco, Consolas, 'Liberation Mono', 'Courier New', monospace";

/** The candidate's language column may be empty (NULL) in the database: that is not Hindi. */
export function is_hindi(language: string | null | undefined): boolean {
  return language?.toLowerCase() === "hindi";
}

/**
 * Starts loading our legacy Hindi font at once. A face loads only when text first needs it, and that text then
 * waits for it to be read and laid out again; loading it while the program starts keeps that wait off the Hindi
 * exam and practice screens. A failure is ignored: the font lists fall back.
 */
export function preload_legacy_hindi_font(): void {
  document.fonts?.load(`16px '${LEGACY_HINDI_OWN_FONT}'`, "dk").catch(() => {});
}
