import { legacy_to_unicode } from "../legacy_to_unicode";
import { layer_of, type HindiKeyboard, type KeyPress } from "./hindi_keyboards";
import { INSCRIPT_KEYS } from "./inscript_layout";
import { REMINGTON_GAIL_KEYS } from "./remington_gail_layout";
import { resumed_key_pieces } from "./resumed_key_pieces";

/**
 * What one key press puts down: a legacy code for the legacy and Remington keyboards (Remington converts
 * whole words, since its short-i sign and reph move), Unicode text for Inscript. Null for keys the layout
 * does not use.
 */
export function key_piece(keyboard: HindiKeyboard, press: KeyPress): string | null {
  const keys = keyboard === "inscript" ? INSCRIPT_KEYS : REMINGTON_GAIL_KEYS;
  return layer_of(keys.get(press.code), press);
}

/** The text a run of key presses gives, as the typist sees it. */
export function type_keys(keyboard: HindiKeyboard, presses: readonly KeyPress[]): string {
  const pieces = presses.map((press) => key_piece(keyboard, press) ?? "").join("");
  return keyboard === "remington-gail" ? legacy_to_unicode(pieces, { keep_unknown: true }) : pieces;
}

const ends_word = (piece: string) => piece === " " || piece === "\n";

/** Where the word that ends before `end` begins: just after the word end before it. */
function word_start(text: string, end: number): number {
  for (let i = end - 1; i >= 0; i--) if (ends_word(text[i])) return i + 1;
  return 0;
}

/**
 * A word's key pieces. Raw pieces are Unicode characters of a resumed word no run of keys gives: they are shown
 * as they are and taken back one at a time.
 */
interface Word {
  readonly pieces: readonly string[];
  readonly raw: boolean;
}

interface ClosedWord extends Word {
  readonly text: string;
}

/**
 * The typed text of one answer, key by key. Finished words are kept converted, so a key costs the work of its
 * own word only, however long the answer. Backspace takes back exactly the last key's piece.
 */
export class HindiKeyTyping {
  /** Finished words of a resumed answer not yet read back into keys: Backspace reads them a word at a time. */
  private unread = "";
  private readonly closed: ClosedWord[] = [];
  private closed_text = "";
  private word: string[] = [];
  private word_raw = false;
  private word_text = "";

  constructor(readonly keyboard: HindiKeyboard) {}

  get text(): string {
    return this.unread + this.closed_text + this.word_text;
  }

  /**
   * Continues from `text` typed earlier, whose keys are not known: each word is taken as the keys that type it,
   * so typing on and Backspace go on as if the text had been typed here.
   */
  resume(text: string): void {
    this.clear();
    const open_from = word_start(text, text.length);
    this.unread = text.slice(0, open_from);
    const open = text.slice(open_from);
    if (open === "") return;
    const word = this.read_word(open);
    this.word = [...word.pieces];
    this.word_raw = word.raw;
    this.word_text = open;
  }

  /** The text a backspace would leave, without taking it. */
  text_after_backspace(): string {
    if (this.word.length > 0)
      return this.unread + this.closed_text + this.convert(this.word.slice(0, -1), this.word_raw);
    const last = this.last_closed();
    if (!last) return "";
    const before = this.closed_text.slice(0, this.closed_text.length - last.text.length);
    return this.unread + before + this.convert(last.pieces.slice(0, -1), last.raw);
  }

  /** Applies a key press; false when the layout gives nothing for it (the text is unchanged). */
  press(press: KeyPress): boolean {
    const piece = key_piece(this.keyboard, press);
    if (piece === null) return false;
    // Keys never join a resumed word no keys give: it stays as it was, taken back on its own.
    if (this.word_raw) this.close_word();
    this.word.push(piece);
    if (ends_word(piece)) this.close_word();
    else this.word_text = this.convert(this.word, false);
    return true;
  }

  /** Takes back the last key; false when nothing is typed. */
  backspace(): boolean {
    if (this.word.length === 0) {
      const last = this.last_closed();
      if (!last) return false;
      this.closed.pop();
      this.closed_text = this.closed_text.slice(0, this.closed_text.length - last.text.length);
      this.word = [...last.pieces];
      this.word_raw = last.raw;
    }
    this.word.pop();
    this.word_text = this.convert(this.word, this.word_raw);
    if (this.word.length === 0) this.word_raw = false;
    return true;
  }

  clear(): void {
    this.unread = "";
    this.closed.length = 0;
    this.closed_text = "";
    this.word = [];
    this.word_raw = false;
    this.word_text = "";
  }

  /** The last finished word, read back from the resumed text when the typed ones are used up. */
  private last_closed(): ClosedWord | undefined {
    if (this.closed.length === 0 && this.unread !== "") {
      const start = word_start(this.unread, this.unread.length - 1);
      const text = this.unread.slice(start);
      this.unread = this.unread.slice(0, start);
      this.closed.push({ ...this.read_word(text), text });
      this.closed_text = text;
    }
    return this.closed.at(-1);
  }

  private read_word(text: string): Word {
    const pieces = resumed_key_pieces(this.keyboard, text);
    return pieces ? { pieces, raw: false } : { pieces: Array.from(text), raw: true };
  }

  private close_word(): void {
    const text = this.convert(this.word, this.word_raw);
    this.closed.push({ pieces: this.word, raw: this.word_raw, text });
    this.closed_text += text;
    this.word = [];
    this.word_raw = false;
    this.word_text = "";
  }

  private convert(pieces: readonly string[], raw: boolean): string {
    const joined = pieces.join("");
    return this.keyboard === "remington-gail" && !raw ? legacy_to_unicode(joined, { keep_unknown: true }) : joined;
  }
}
