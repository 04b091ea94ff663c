import { first_unknown_code } from "../legacy_hindi_codes";
import { legacy_to_unicode } from "../legacy_to_unicode";
import { unicode_to_legacy } from "../unicode_to_legacy";
import { layer_of, type HindiKeyboard } from "./hindi_keyboards";
import { remington_presses_of } from "./remington_key_sequence";
import { legacy_codes_of, REMINGTON_GAIL_KEYS } from "./remington_gail_layout";

/**
 * The key pieces that type one word of an answer saved earlier (its trailing space or line break included), as
 * the keyboard's engine keeps them, so Backspace after a resume takes back a key as it would have before.
 * Inscript: one piece per character, each of which is a key of its own (a conjunct key's letters read as the
 * letters and halant typed one by one). Remington: the typewriter's keys in the legacy encoding the layout
 * follows; a word still open that ends on a halant ends on a half-letter key (a conjunct being typed), a finished
 * one on the halant key. Null when no run of the layout's keys gives the word.
 */
export function resumed_key_pieces(keyboard: HindiKeyboard, word: string): string[] | null {
  if (keyboard !== "remington-gail") return Array.from(word);
  const ending = /[ \n]$/.test(word) ? word.slice(-1) : "";
  const letters = ending ? finished_word_codes(word.slice(0, -1)) : legacy_codes_of(word);
  if (letters === undefined) return null;
  const presses = remington_presses_of(letters + ending);
  if (!presses) return null;
  const pieces = presses.map((press) => layer_of(REMINGTON_GAIL_KEYS.get(press.code), press) ?? "");
  return legacy_to_unicode(pieces.join(""), { keep_unknown: true }) === word ? pieces : null;
}

function finished_word_codes(word: string): string | undefined {
  try {
    const codes = unicode_to_legacy(word);
    return first_unknown_code(codes) === -1 ? codes : undefined;
  } catch {
    return undefined;
  }
}
