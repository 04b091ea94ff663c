import { is_whitespace_code } from "@/typing/word_aligner";
import type { BackspaceMode, TypingConduct } from "./typing_conduct";

/** Where typed text becomes fixed: nothing before this index may change any more. */
export function edit_floor(text: string, mode: BackspaceMode): number {
  if (mode === "allowed") return 0;
  if (mode === "none") return text.length;
  // The current word starts after the last whitespace; a word ended by a space is finished.
  let start = text.length;
  while (start > 0 && !is_whitespace_code(text.charCodeAt(start - 1))) start--;
  return start;
}

export function count_words(text: string): number {
  let words = 0;
  let in_word = false;
  for (let i = 0; i < text.length; i++) {
    const space = is_whitespace_code(text.charCodeAt(i));
    if (!space && !in_word) words++;
    in_word = !space;
  }
  return words;
}

/**
 * The last text counted and its words. Each key's check counts the text before and after the key, and the next
 * key's text mostly extends the last one, so only the added part is counted: a check then costs a native
 * comparison of the texts, not a count of every word of a long answer on every key.
 */
let last_counted = { text: "", words: 0 };

/** `count_words(text)`, counting only what `text` adds to the last text counted when it extends that. */
export function count_words_from_last(text: string): number {
  const { text: before, words: before_words } = last_counted;
  let words: number;
  if (text.length >= before.length && text.startsWith(before)) {
    const added = text.slice(before.length);
    // A word the last text ended in and the added part goes on with is one word, not two.
    const goes_on =
      before.length > 0 &&
      added.length > 0 &&
      !is_whitespace_code(before.charCodeAt(before.length - 1)) &&
      !is_whitespace_code(added.charCodeAt(0));
    words = before_words + count_words(added) - (goes_on ? 1 : 0);
  } else {
    words = count_words(text);
  }
  last_counted = { text, words };
  return words;
}

/** Past the last word: more words than the passage, or whitespace after its last word. */
function past_last_word(text: string, passage_words: number): boolean {
  const words = count_words_from_last(text);
  if (words > passage_words) return true;
  return words === passage_words && text.length > 0 && is_whitespace_code(text.charCodeAt(text.length - 1));
}

/**
 * Whether the typing box may go from `previous` to `next`. Whatever moved the caret (arrows, Home, the mouse, a
 * selection), an edit that changes fixed text is refused; so is one that goes on past the passage's last word
 * when the lock is on. Shortening text that is already past the end is always allowed.
 */
export function admit_edit(previous: string, next: string, conduct: TypingConduct, passage_words: number): boolean {
  const fixed = previous.slice(0, edit_floor(previous, conduct.backspace_mode));
  if (!next.startsWith(fixed)) return false;
  if (conduct.lock_after_last_word && passage_words > 0 && past_last_word(next, passage_words)) {
    return past_last_word(previous, passage_words) && next.length < previous.length;
  }
  return true;
}

/** Where the caret goes when it was put before the fixed text: the end; null when it may stay. */
export function clamped_caret(text: string, selection_start: number, mode: BackspaceMode): number | null {
  return selection_start < edit_floor(text, mode) ? text.length : null;
}

const LINE_BREAK_INPUTS = new Set(["insertLineBreak", "insertParagraph"]);
const TEXT_INPUTS = new Set(["insertText", "insertReplacementText", "insertCompositionText"]);

/**
 * The text a `beforeinput` would leave, when it can be told from the event alone; null for deletions whose reach
 * the engine decides (a word, a line), which the change handler checks afterwards.
 */
export function text_after_input(
  value: string,
  start: number,
  end: number,
  input_type: string,
  data: string | null,
): string | null {
  if (LINE_BREAK_INPUTS.has(input_type)) return value.slice(0, start) + "\n" + value.slice(end);
  if (TEXT_INPUTS.has(input_type)) return value.slice(0, start) + (data ?? "") + value.slice(end);
  if (!input_type.startsWith("delete")) return null;
  if (start !== end) return value.slice(0, start) + value.slice(end);
  if (input_type === "deleteContentBackward")
    return start === 0 ? value : value.slice(0, start - 1) + value.slice(start);
  if (input_type === "deleteContentForward") return value.slice(0, start) + value.slice(start + 1);
  return null;
}
