// The keys an Inscript typist presses for a Unicode text, written as the US characters of those keys (what the
// X key presses are named by), and the text those keys give back. A character reached only through AltGr is left
// out: the bench presses plain and shifted keys only.
import { INSCRIPT_KEYS } from "../../ui/typing/keyboards/inscript_layout";
import { type_keys } from "../../ui/typing/keyboards/hindi_key_engine";
import { US_KEYS, us_press_of } from "../../ui/typing/keyboards/us_key_positions";
import type { KeyPress } from "../../ui/typing/keyboards/hindi_keyboards";

const US_CHARACTER_OF = new Map<string, string>();
for (const [code, base, shift] of US_KEYS) {
  const layers = INSCRIPT_KEYS.get(code);
  if (layers?.shift !== undefined && !US_CHARACTER_OF.has(layers.shift)) US_CHARACTER_OF.set(layers.shift, shift);
  if (layers?.base !== undefined) US_CHARACTER_OF.set(layers.base, base);
}
US_CHARACTER_OF.set(" ", " ");
US_CHARACTER_OF.set("\n", "\n");

export function inscript_keys_of(text: string): string {
  return Array.from(text, (character) => US_CHARACTER_OF.get(character) ?? "").join("");
}

export function inscript_text_of(keys: string): string {
  const presses = Array.from(keys, (key) => us_press_of(key)).filter((press): press is KeyPress => press !== null);
  return type_keys("inscript", presses);
}
