/**
 * Whether AltGr is held, read from the right Alt key's own presses. WebKitGTK reports no AltGraph state, and a
 * layout without a third level (plain US) calls the key Alt, so the key events alone would lose the AltGr layers.
 */
export class AltGrKey {
  held = false;

  /** Follows a keydown; true when it was the AltGr key itself. */
  down(event: Pick<KeyboardEvent, "code" | "key">): boolean {
    if (!is_altgr_key(event)) return false;
    this.held = true;
    return true;
  }

  up(event: Pick<KeyboardEvent, "code" | "key">): void {
    if (is_altgr_key(event)) this.held = false;
  }

  /** The box lost the keyboard: its key-up goes elsewhere. */
  release(): void {
    this.held = false;
  }
}

function is_altgr_key(event: Pick<KeyboardEvent, "code" | "key">): boolean {
  return event.code === "AltRight" || event.key === "AltGraph";
}
