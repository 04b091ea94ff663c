import { describe, expect, it } from "vitest";
import { hindi_key_action, type KeyEventLike } from "./key_press_from_event";

const event = (fields: Partial<Omit<KeyEventLike, "getModifierState">> & { altgraph?: boolean }): KeyEventLike => ({
  code: "KeyK",
  key: "k",
  shiftKey: false,
  ctrlKey: false,
  altKey: false,
  metaKey: false,
  isComposing: false,
  ...fields,
  getModifierState: (key) => key === "AltGraph" && fields.altgraph === true,
});

describe("reading key events for a Unicode Hindi keyboard", () => {
  it.each([
    ["a plain key", event({}), { kind: "press", press: { code: "KeyK", shift: false, altgr: false } }],
    ["Shift", event({ shiftKey: true }), { kind: "press", press: { code: "KeyK", shift: true, altgr: false } }],
    ["AltGr", event({ altgraph: true }), { kind: "press", press: { code: "KeyK", shift: false, altgr: true } }],
    [
      "AltGr as Ctrl+Alt",
      event({ ctrlKey: true, altKey: true }),
      { kind: "press", press: { code: "KeyK", shift: false, altgr: true } },
    ],
    ["Backspace", event({ code: "Backspace", key: "Backspace" }), { kind: "backspace" }],
    ["Shift+Backspace", event({ code: "Backspace", key: "Backspace", shiftKey: true }), { kind: "backspace" }],
    ["an input-method composition", event({ isComposing: true }), null],
    ["an input-method key", event({ key: "Process" }), null],
    ["a dead key", event({ key: "Dead" }), null],
    ["a Ctrl shortcut", event({ ctrlKey: true, code: "KeyV", key: "v" }), null],
    ["an Alt shortcut", event({ altKey: true }), null],
    ["a Meta shortcut", event({ metaKey: true }), null],
  ] as const)("%s", (_name, input, expected) => {
    expect(hindi_key_action(input)).toEqual(expected);
  });

  // The right Alt key held: the system may report nothing (a third-level shift) or Alt (a layout without one).
  it.each([
    ["no modifier", event({}), { kind: "press", press: { code: "KeyK", shift: false, altgr: true } }],
    ["Alt", event({ altKey: true }), { kind: "press", press: { code: "KeyK", shift: false, altgr: true } }],
    [
      "Shift+Alt",
      event({ altKey: true, shiftKey: true }),
      { kind: "press", press: { code: "KeyK", shift: true, altgr: true } },
    ],
    ["Backspace", event({ code: "Backspace", key: "Backspace" }), null],
    ["Meta", event({ metaKey: true }), null],
  ] as const)("with AltGr held, %s", (_name, input, expected) => {
    expect(hindi_key_action(input, true)).toEqual(expected);
  });
});
