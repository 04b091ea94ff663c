import type { ExamSessionKey } from "./exam_records";

/**
 * What one attempt's autosave row holds as far as this screen knows: the text its last successful save wrote. An
 * autosave whose text is still that one sends only the time and the caret, so a resting candidate's long answer does
 * not cross the bridge every few seconds. Unknown (nothing written yet, or the last save failed) means the text goes.
 */
export class SavedAutosave {
  private session: ExamSessionKey | null = null;
  private text: string | null = null;

  /** Whether the row of `session` is known to hold `text`. */
  holds(session: ExamSessionKey, text: string): boolean {
    return (
      this.text === text &&
      this.session !== null &&
      this.session.id === session.id &&
      this.session.candidate_id === session.candidate_id &&
      this.session.start_time === session.start_time
    );
  }

  wrote(session: ExamSessionKey, text: string): void {
    this.session = session;
    this.text = text;
  }

  /** Until a save with the text succeeds, nothing is taken for granted. */
  forget(): void {
    this.session = null;
    this.text = null;
  }
}
