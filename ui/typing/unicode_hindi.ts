import { legacy_to_unicode } from "./legacy_to_unicode";
import { is_hindi, LEGACY_HINDI_FONT_STACK } from "@/content/languages";
import type { HindiKeyboard } from "./keyboards/hindi_keyboards";

/** Unicode Devanagari is drawn with the font shipped with the page, so every machine shows the same shapes. */
export const UNICODE_HINDI_FONT_STACK = "'Noto Sans Devanagari', sans-serif";

const DEVANAGARI = /[\u0900-\u097f]/;

/** Whether the text holds Unicode Devanagari; legacy-encoded Hindi and English never do. */
export function has_unicode_devanagari(text: string): boolean {
  return DEVANAGARI.test(text);
}

/** Whether a UTF-16 code unit is in the Devanagari block, as `has_unicode_devanagari` looks for. */
export function is_devanagari_code(code: number): boolean {
  return code >= 0x0900 && code <= 0x097f;
}

export function is_unicode_keyboard(keyboard: HindiKeyboard): boolean {
  return keyboard !== "legacy";
}

/** Whether a Hindi attempt in this language is typed, shown and scored in Unicode. */
export function types_unicode_hindi(language: string | null | undefined, keyboard: HindiKeyboard): boolean {
  return is_hindi(language) && is_unicode_keyboard(keyboard);
}

/**
 * The passage as the typist sees and is scored against: Hindi papers are stored legacy-encoded and are converted
 * for a Unicode keyboard; anything else is used as stored.
 */
export function passage_for_keyboard(content: string, language: string, keyboard: HindiKeyboard): string {
  if (!types_unicode_hindi(language, keyboard) || has_unicode_devanagari(content)) return content;
  return legacy_to_unicode(content, { keep_unknown: true });
}

const VIRAMA = 0x094d;
const ZWJ = 0x200d;
const ZWNJ = 0x200c;

function is_consonant(code: number): boolean {
  return (code >= 0x0915 && code <= 0x0939) || (code >= 0x0958 && code <= 0x095f) || (code >= 0x0978 && code <= 0x097f);
}

/** Signs that belong to the letter before them: vowel signs, nukta, virama, candrabindu, anusvara, visarga. */
function is_mark(code: number): boolean {
  return (
    (code >= 0x0900 && code <= 0x0903) ||
    (code >= 0x093a && code <= 0x094f && code !== 0x093d) ||
    (code >= 0x0951 && code <= 0x0957) ||
    code === 0x0962 ||
    code === 0x0963 ||
    code === ZWJ ||
    code === ZWNJ
  );
}

/**
 * The text as aksharas: a consonant with the consonants joined to it by virama and its signs is one letter, as a
 * typist counts it. Own rules rather than the engine's grapheme breaking, whose handling of conjuncts differs between
 * Unicode versions, so a count is the same on every machine.
 */
export function split_aksharas(text: string): string[] {
  const letters: string[] = [];
  let current = "";
  let previous = -1;
  let joins = false;
  for (let i = 0; i < text.length; i++) {
    const code = text.charCodeAt(i);
    const attaches = current !== "" && (is_mark(code) || (joins && is_consonant(code)));
    if (!attaches && current !== "") {
      letters.push(current);
      current = "";
    }
    current += text[i];
    // A virama (with or without a joiner after it) joins the next consonant into the same letter.
    joins = code === VIRAMA || ((code === ZWJ || code === ZWNJ) && previous === VIRAMA);
    previous = code;
  }
  if (current !== "") letters.push(current);
  return letters;
}

/** The number of letters a rule counts: aksharas in Unicode Hindi, characters otherwise. */
export function letter_count(text: string): number {
  return has_unicode_devanagari(text) ? split_aksharas(text).length : text.length;
}

/** The font list for Hindi text as stored: Unicode Devanagari in the Unicode font, legacy codes in the legacy fonts. */
export function hindi_font_for(text: string): string {
  return has_unicode_devanagari(text) ? UNICODE_HINDI_FONT_STACK : LEGACY_HINDI_FONT_STACK;
}
