import { legacy_to_unicode } from "../legacy_to_unicode";
import { layer_of, type HindiKeyboard, type KeyPress } from "./hindi_keyboards";
import { INSCRIPT_KEYS } from "./inscript_layout";
import { REMINGTON_GAIL_KEYS } from "./remington_gail_layout";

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

interface ClosedWord {
  readonly pieces: readonly string[];
  readonly text: string;
}

/**
 * The typed text of one answer, key by key. Finished words are kept converted, so a key costs the work of its
 * own word only, however long the answer. Backspace takes back exactly the last key's piece.
 */
export class HindiKeyTyping {
  /** Text typed before this controller took over (a resumed answer): kept as it is, taken back a character at a time. */
  private prefix = "";
  private readonly closed: ClosedWord[] = [];
  private closed_text = "";
  private word: string[] = [];
  private word_text = "";

  constructor(readonly keyboard: HindiKeyboard) {}

  get text(): string {
    return this.prefix + this.closed_text + this.word_text;
  }

  /** Continues from `text` typed earlier, whose keys are not known. */
  resume(text: string): void {
    this.clear();
    this.prefix = text;
  }

  /** The text a backspace would leave, without taking it. */
  text_after_backspace(): string {
    if (this.word.length > 0) return this.prefix + this.closed_text + this.convert(this.word.slice(0, -1));
    const last = this.closed.at(-1);
    if (last) {
      const before = this.closed_text.slice(0, this.closed_text.length - last.text.length);
      return this.prefix + before + this.convert(last.pieces.slice(0, -1));
    }
    return this.prefix.slice(0, -1);
  }

  /** Applies a key press; false when the layout gives nothing for it (the text is unchanged). */
  press(press: KeyPress): boolean {
    const piece = key_piece(this.keyboard, press);
    if (piece === null) return false;
    this.word.push(piece);
    if (ends_word(piece)) {
      const text = this.convert(this.word);
      this.closed.push({ pieces: this.word, text });
      this.closed_text += text;
      this.word = [];
      this.word_text = "";
    } else {
      this.word_text = this.convert(this.word);
    }
    return true;
  }

  /** Takes back the last key; false when nothing is typed. */
  backspace(): boolean {
    if (this.word.length === 0) {
      const last = this.closed.pop();
      if (!last) {
        if (this.prefix === "") return false;
        this.prefix = this.prefix.slice(0, -1);
        return true;
      }
      this.closed_text = this.closed_text.slice(0, this.closed_text.length - last.text.length);
      this.word = [...last.pieces];
    }
    this.word.pop();
    this.word_text = this.convert(this.word);
    return true;
  }

  clear(): void {
    this.prefix = "";
    this.closed.length = 0;
    this.closed_text = "";
    this.word = [];
    this.word_text = "";
  }

  private convert(pieces: readonly string[]): string {
    const joined = pieces.join("");
    return this.keyboard === "remington-gail" ? legacy_to_unicode(joined, { keep_unknown: true }) : joined;
  }
}
