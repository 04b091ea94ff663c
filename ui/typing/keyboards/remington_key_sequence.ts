import type { KeyPress } from "./hindi_keyboards";
import { REMINGTON_GAIL_KEYS } from "./remington_gail_layout";

/** The Remington key press for each legacy code; the plain and Shift layers win over AltGr. */
const PRESS_OF_CODE: ReadonlyMap<string, KeyPress> = (() => {
  const presses = new Map<string, KeyPress>();
  const layers = [
    { shift: false, altgr: false, name: "base" },
    { shift: true, altgr: false, name: "shift" },
    { shift: false, altgr: true, name: "altgr" },
    { shift: true, altgr: true, name: "shift_altgr" },
  ] as const;
  for (const { shift, altgr, name } of layers) {
    for (const [code, keys] of REMINGTON_GAIL_KEYS) {
      const piece = keys[name];
      if (piece !== undefined && !presses.has(piece)) presses.set(piece, { code, shift, altgr });
    }
  }
  return presses;
})();

function presses_of_codes(codes: string): KeyPress[] | null {
  const presses: KeyPress[] = [];
  for (const character of codes) {
    const press = PRESS_OF_CODE.get(character);
    if (!press) return null;
    presses.push(press);
  }
  return presses;
}

/**
 * Glyph variants the legacy fonts reach only by Alt codes, and the keys a Remington typist presses for the same
 * letters: the ligatures of कृ दृ हृ, the round rakar, ट्ठ and the subscript ्य.
 */
const VARIANT_SPELLINGS: ReadonlyMap<string, string> = new Map([
  ["—", "d`"],
  ["–", "n`"],
  ["â", "g`"],
  ["ª", "z"],
  ["ë", "V~B"],
  ["î", "~;"],
]);

function presses_of_word(word: string): KeyPress[] | null {
  let spelled = "";
  for (const character of word) spelled += VARIANT_SPELLINGS.get(character) ?? character;
  return presses_of_codes(spelled);
}

/**
 * The key presses that type `legacy` (legacy-encoded text) on the Remington keyboard, or null if a word has no
 * spelling by keys.
 */
export function remington_presses_of(legacy: string): KeyPress[] | null {
  const presses: KeyPress[] = [];
  for (const piece of legacy.split(/(\s)/)) {
    const run = presses_of_word(piece);
    if (!run) return null;
    presses.push(...run);
  }
  return presses;
}
