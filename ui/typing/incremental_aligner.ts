import {
  is_whitespace_code,
  WORD_LOOKAHEAD,
  type PassageWord,
  type WordAlignment,
  type WordStatus,
} from "./word_aligner";
import { common_prefix } from "@/typing/common_prefix";

/**
 * An alignment whose arrays the aligner keeps writing: they hold the latest call's words, and `written` tells which
 * words changed since an earlier result, so nothing copies the per-word arrays on each word typed.
 */
export interface LiveWordAlignment extends WordAlignment {
  /** The aligner's count of changes when this result was made. */
  revision: number;
  /** For each passage word, the revision that last wrote its status or aligned text; shared by every result. */
  written: Uint32Array;
}

export interface IncrementalAligner {
  /**
   * The same words as `align_typed_words(words, typed)`, re-aligning only the typed words the edit can change. The
   * arrays are the aligner's own and change with the next call; read them before aligning another text.
   */
  align(typed: string): LiveWordAlignment;
}

/** True when some word in `[first, end)` may be drawn differently under `now` than it was under `before`. */
export function words_changed(before: LiveWordAlignment, now: LiveWordAlignment, first: number, end: number): boolean {
  if (before.written !== now.written) return true;
  const { written, revision } = before;
  for (let index = first; index < end; index++) {
    if (written[index] > revision) return true;
  }
  return false;
}

/** True when `typed[start, end)` spells `word`, without cutting the typed word out. */
function spells(typed: string, start: number, end: number, word: string): boolean {
  return end - start === word.length && typed.startsWith(word, start);
}

/**
 * Keeps the last typed text and, for each typed word compared so far, where it ends and the passage word reached
 * before it. An edit leaves every typed word ending before the first changed character as it was, so alignment
 * restarts at the first word that reaches it, from the passage word recorded for it. The per-word arrays are written
 * in place; each write stamps the word with the call's revision, so a drawn chunk learns from the stamps whether any
 * of its words changed since the result it was drawn from.
 */
export function create_incremental_aligner(words: readonly PassageWord[]): IncrementalAligner {
  let previous = "";
  const statuses: WordStatus[] = new Array<WordStatus>(words.length).fill("pending");
  const aligned: (string | null)[] = new Array<string | null>(words.length).fill(null);
  const written = new Uint32Array(words.length);
  let revision = 0;
  /** End offset of each compared typed word. */
  const ends: number[] = [];
  /** Passage word reached before each compared typed word; one more entry than `ends`, the last being `u` now. */
  const reached: number[] = [0];
  let result: LiveWordAlignment = {
    statuses,
    aligned,
    currentWordIndex: 0,
    currentLiveWord: null,
    revision,
    written,
  };

  /** First compared typed word whose end is at or after `changed` (the whitespace after it may have changed). */
  function first_touched(changed: number): number {
    let low = 0;
    let high = ends.length;
    while (low < high) {
      const middle = (low + high) >>> 1;
      if (ends[middle] < changed) low = middle + 1;
      else high = middle;
    }
    return low;
  }

  function find_ahead(typed: string, start: number, end: number, from: number): number {
    const last = Math.min(words.length - 1, from + WORD_LOOKAHEAD);
    for (let v = from + 1; v <= last; v++) {
      if (spells(typed, start, end, words[v].text)) return v;
    }
    return -1;
  }

  function live_word(typed: string): string | null {
    const end = typed.length;
    if (end === 0 || is_whitespace_code(typed.charCodeAt(end - 1))) return null;
    let start = end - 1;
    while (start > 0 && !is_whitespace_code(typed.charCodeAt(start - 1))) start--;
    return typed.slice(start, end);
  }

  return {
    align(typed: string): LiveWordAlignment {
      if (typed === previous) return result;
      const from = first_touched(common_prefix(previous, typed));
      const old_u = reached[reached.length - 1];
      let u = reached[from];
      ends.length = from;
      reached.length = from + 1;

      revision++;
      // Only words re-aligned from here on wrote at or after `u`.
      if (u < old_u) {
        statuses.fill("pending", u, old_u);
        aligned.fill(null, u, old_u);
        written.fill(revision, u, old_u);
      }

      let position = from > 0 ? ends[from - 1] : 0;
      while (u < words.length) {
        while (position < typed.length && is_whitespace_code(typed.charCodeAt(position))) position++;
        const start = position;
        while (position < typed.length && !is_whitespace_code(typed.charCodeAt(position))) position++;
        // A word running to the end of the text is still being typed.
        if (position === typed.length) break;
        if (spells(typed, start, position, words[u].text)) {
          statuses[u] = "correct";
          aligned[u] = words[u].text;
          written[u] = revision;
          u++;
        } else {
          const v = find_ahead(typed, start, position, u);
          if (v >= 0) {
            statuses.fill("skipped", u, v);
            statuses[v] = "correct";
            aligned[v] = words[v].text;
            written.fill(revision, u, v + 1);
            u = v + 1;
          } else {
            statuses[u] = "incorrect";
            aligned[u] = typed.slice(start, position);
            written[u] = revision;
            u++;
          }
        }
        ends.push(position);
        reached.push(u);
      }

      previous = typed;
      result = { statuses, aligned, currentWordIndex: u, currentLiveWord: live_word(typed), revision, written };
      return result;
    },
  };
}
