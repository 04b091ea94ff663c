import type { KeyPress } from "./hindi_keyboards";

/** The key events a Hindi keyboard reads, reduced to what it needs. */
export interface KeyEventLike {
  readonly code: string;
  readonly key: string;
  readonly shiftKey: boolean;
  readonly ctrlKey: boolean;
  readonly altKey: boolean;
  readonly metaKey: boolean;
  readonly isComposing: boolean;
  getModifierState(key: string): boolean;
}

export type HindiKeyAction = { readonly kind: "press"; readonly press: KeyPress } | { readonly kind: "backspace" };

/**
 * Reads a keydown for a Unicode Hindi keyboard. Null for events the keyboard leaves alone: input-method
 * composition (refused, so no system input method writes into the answer), shortcuts with Ctrl, Alt or Meta,
 * and keys with no text. AltGr counts as its own layer, also where the system reports it as Ctrl+Alt, or as Alt
 * (`altgr_held`: the right Alt key is down).
 */
export function hindi_key_action(event: KeyEventLike, altgr_held = false): HindiKeyAction | null {
  if (event.isComposing || event.key === "Process" || event.key === "Dead") return null;
  const altgr = altgr_held || event.getModifierState("AltGraph") || (event.ctrlKey && event.altKey);
  if (!altgr && (event.ctrlKey || event.altKey)) return null;
  if (event.metaKey) return null;
  if (event.code === "Backspace") return altgr ? null : { kind: "backspace" };
  return { kind: "press", press: { code: event.code, shift: event.shiftKey, altgr } };
}
