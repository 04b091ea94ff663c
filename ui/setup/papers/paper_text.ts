import type { CSSProperties } from "react";
import { is_hindi, LEGACY_HINDI_FONT_STACK, MONOSPACE_FONT_STACK } from "@/content/languages";

/** Hindi papers are legacy-encoded, so only the legacy fonts draw them as Hindi; English reads best in monospace. */
export function paper_text_style(language: string): CSSProperties {
  return is_hindi(language)
    ? { fontFamily: LEGACY_HINDI_FONT_STACK, fontSize: "1.25rem" }
    : { fontFamily: MONOSPACE_FONT_STACK, fontSize: "0.875rem" };
}

/** The paper name a chosen file suggests: its name without a final ".txt" in any letter case. */
export function paper_name_from_file_name(file_name: string): string {
  return file_name.replace(/\.txt$/i, "");
}

/** Longer texts are previewed by their beginning: laying out a whole 1 MB paper stalls the web view for seconds. */
export const PREVIEW_CHARACTERS = 10_000;

export interface PaperPreview {
  shown: string;
  /** Set when the text is longer than the preview: the note that says how much is shown. */
  note: string | null;
}

export function preview_of(text: string): PaperPreview {
  if (text.length <= PREVIEW_CHARACTERS) return { shown: text, note: null };
  const figure = (count: number) => count.toLocaleString("en-US");
  return {
    shown: text.slice(0, PREVIEW_CHARACTERS),
    note: `Showing the first ${figure(PREVIEW_CHARACTERS)} of ${figure(text.length)} characters.`,
  };
}
