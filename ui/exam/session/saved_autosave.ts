import type { ExamSessionKey } from "./exam_records";

/** How a text differs from the stored one: keep the stored text's first `keep` characters, then add `tail`. */
export interface TextChange {
  /** In characters as the database counts them (code points), not the page's UTF-16 units. */
  keep: number;
  tail: string;
  /** The stored text's length in the database's characters, to check the row still holds it. */
  stored_length: number;
}

const is_high_surrogate = (unit: number) => unit >= 0xd800 && unit <= 0xdbff;
const is_low_surrogate = (unit: number) => unit >= 0xdc00 && unit <= 0xdfff;

/** Code points in text[0, end): a surrogate pair counts once, a lone surrogate once. */
function code_points(text: string, end: number): number {
  let count = 0;
  for (let i = 0; i < end; i++) {
    if (!(is_low_surrogate(text.charCodeAt(i)) && i > 0 && is_high_surrogate(text.charCodeAt(i - 1)))) count++;
  }
  return count;
}

/** The change from `stored` to `text`: the common start is kept, never cutting a surrogate pair. */
export function text_change(stored: string, text: string): TextChange {
  const limit = Math.min(stored.length, text.length);
  let same = 0;
  while (same < limit && stored.charCodeAt(same) === text.charCodeAt(same)) same++;
  if (same > 0 && same < limit && is_high_surrogate(text.charCodeAt(same - 1))) same--;
  return {
    keep: code_points(text, same),
    tail: text.slice(same),
    stored_length: code_points(stored, stored.length),
  };
}

/**
 * What one attempt's autosave row holds as far as this screen knows: the text its last successful save wrote. An
 * autosave then sends only what changed after the common start (nothing when the candidate rests), with the time and
 * the caret, so a long answer does not cross the bridge every few seconds. Unknown (nothing written yet, or the last
 * save failed) means the whole text goes.
 */
export class SavedAutosave {
  private session: ExamSessionKey | null = null;
  private text: string | null = null;

  /** The change from the text the row of `session` holds to `text`; null when that text is not known. */
  change_to(session: ExamSessionKey, text: string): TextChange | null {
    const known =
      this.text !== null &&
      this.session !== null &&
      this.session.id === session.id &&
      this.session.candidate_id === session.candidate_id &&
      this.session.start_time === session.start_time;
    return known ? text_change(this.text!, text) : null;
  }

  wrote(session: ExamSessionKey, text: string): void {
    this.session = session;
    this.text = text;
  }

  /** Until a save with the whole text succeeds, nothing is taken for granted. */
  forget(): void {
    this.session = null;
    this.text = null;
  }
}
