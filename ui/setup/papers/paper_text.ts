import type { CSSProperties } from "react";
import { is_hindi, LEGACY_HINDI_FONT_STACK, MONOSPACE_FONT_STACK } from "@/typing/languages";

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
