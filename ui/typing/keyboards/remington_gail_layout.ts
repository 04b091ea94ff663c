import { first_unknown_code } from "../legacy_hindi_codes";
import { legacy_to_unicode } from "../legacy_to_unicode";
import { unicode_to_legacy } from "../unicode_to_legacy";
import type { KeyLayers } from "./hindi_keyboards";
import { US_KEYS } from "./us_key_positions";

export const REMINGTON_GAIL_SOURCE =
  "Plain and Shift layers: the Remington (GAIL) typewriter layout, which the Kruti Dev / Devlys encoding follows " +
  "key for key (Remington GAIL (SIL) keyboard, help.keyman.com/keyboard/remington_gail; typingsansar.com " +
  "Remington GAIL layout); each key gives the legacy code of its own US character, converted to Unicode. " +
  "AltGr and Shift+AltGr layers: those of the Remington GAIL (SIL) keyboard 1.1.1 (keymanapp/keyboards, " +
  "release/r/remington_gail), which takes them from the APS Saral layout; signs the legacy encoding cannot hold " +
  "(÷ ×, ॐ, ॄ ॠ, the joiners, plain ASCII punctuation) are left out.";

/** The AltGr layers as Unicode text: [code, AltGr, Shift+AltGr]. */
const ALTGR_TEXT: ReadonlyArray<readonly [code: string, altgr?: string, shift_altgr?: string]> = [
  ["Digit1", "१", "ङ"],
  ["Digit2", "२", "घ"],
  ["Digit3", "३", "ह्न"],
  ["Digit4", "४", "ह्य"],
  ["Digit5", "५"],
  ["Digit6", "६", "ह्म"],
  ["Digit7", "७"],
  ["Digit8", "८"],
  ["Digit9", "९", "द्ग"],
  ["Digit0", "०"],
  ["Minus", "ञ", "ञ्"],
  ["KeyQ", "फ्", "झ्र"],
  ["KeyE", "ें", "ैं"],
  ["KeyR", "त्त", "त्त्"],
  ["KeyT", "ज्र", "त्र्"],
  ["KeyY", "द्द", "द्भ"],
  ["KeyU", "फ़", "न्न"],
  ["KeyI", "फ", "प्र"],
  ["KeyO", "व्न", "व्र"],
  ["KeyP", "श", "ढ़"],
  ["BracketLeft", "ख", "क्ष"],
  ["BracketRight", "द्ध", "द्ब"],
  ["Backslash", "ऽ"],
  ["KeyA", "ह्ण", "ख़"],
  ["KeyS", "भ", "ष्ट"],
  ["KeyD", "ध", "ष्ठ"],
  ["KeyF", "य्", "थ"],
  ["KeyG", "घ", "ग्र"],
  ["KeyH", "ीं", "ञ्च"],
  ["KeyJ", undefined, "श्"],
  ["KeyK", "्य", "ज्ञ्"],
  ["KeyL", "स्त्र", "स्र"],
  ["Semicolon", undefined, "ञ्ज"],
  ["Quote", "श", "ष"],
  ["KeyZ", "ो", "ौ"],
  ["KeyX", "द्र", "ग़"],
  ["KeyC", "ड़", "ज़"],
  ["KeyV", "ट्", "ट्ट"],
  ["KeyB", "ई", "ईं"],
  ["KeyN", "ण", "द्म"],
  ["KeyM", "ऊ", "ड्ड"],
  ["Comma", "ँ", "ढ्ढ"],
  ["Period", undefined, "झ्"],
];

const known = (code: string | undefined): string | undefined =>
  code !== undefined && first_unknown_code(code) === -1 ? code : undefined;

const HALANT = "\u094d";

/**
 * The legacy codes that give `text`, or undefined when the encoding cannot hold it exactly. A half form is
 * encoded as before a following letter, so it is the font's half letter (which the short-i sign moves past),
 * not the full letter with a halant.
 */
export function legacy_codes_of(text: string | undefined): string | undefined {
  if (text === undefined) return undefined;
  try {
    const before_ka = text.endsWith(HALANT) ? unicode_to_legacy(`${text}क`) : null;
    const codes = before_ka?.endsWith("d") ? before_ka.slice(0, -1) : unicode_to_legacy(text);
    return legacy_to_unicode(codes, { keep_unknown: true }) === text ? known(codes) : undefined;
  } catch {
    return undefined;
  }
}

/** Each physical key's legacy codes by layer; characters the encoding lacks are left out. */
export const REMINGTON_GAIL_KEYS: ReadonlyMap<string, KeyLayers> = (() => {
  const keys = new Map<string, KeyLayers>([
    ["Space", { base: " ", shift: " " }],
    ["Enter", { base: "\n", shift: "\n" }],
  ]);
  for (const [code, base, shift] of US_KEYS) keys.set(code, { base: known(base), shift: known(shift) });
  for (const [code, altgr, shift_altgr] of ALTGR_TEXT) {
    keys.set(code, { ...keys.get(code), altgr: legacy_codes_of(altgr), shift_altgr: legacy_codes_of(shift_altgr) });
  }
  return keys;
})();
