import { legacy_to_unicode } from "../legacy_to_unicode";
import { key_piece } from "./hindi_key_engine";
import type { HindiKeyboard } from "./hindi_keyboards";
import { US_KEYS } from "./us_key_positions";

export interface ChartKey {
  code: string;
  /** The US character printed on the key. */
  label: string;
  base: string;
  shift: string;
}

/** The four rows of character keys, as US_KEYS lists them. */
const ROW_ENDS = [13, 26, 37, 47];

const DOTTED_CIRCLE = "\u25cc";

/** A sign that sits on a letter is shown on a dotted circle, as charts and type specimens print it. */
function shown(text: string): string {
  if (text === "") return "";
  const first = text.charCodeAt(0);
  const mark = (first >= 0x0900 && first <= 0x0903) || (first >= 0x093a && first <= 0x094f && first !== 0x093d);
  return mark || first === 0x0962 || first === 0x0963 ? DOTTED_CIRCLE + text : text;
}

function unicode_piece(keyboard: HindiKeyboard, code: string, shift: boolean): string {
  const piece = key_piece(keyboard, { code, shift });
  if (piece === null) return "";
  return keyboard === "remington-gail" ? legacy_to_unicode(piece, { keep_unknown: true }) : piece;
}

/** The chart of a Unicode keyboard: each key's plain and Shift text, row by row. */
export function keyboard_chart_rows(keyboard: HindiKeyboard): ChartKey[][] {
  const keys = US_KEYS.map(([code, label]) => ({
    code,
    label,
    base: shown(unicode_piece(keyboard, code, false)),
    shift: shown(unicode_piece(keyboard, code, true)),
  }));
  return ROW_ENDS.map((end, row) => keys.slice(row === 0 ? 0 : ROW_ENDS[row - 1], end));
}
