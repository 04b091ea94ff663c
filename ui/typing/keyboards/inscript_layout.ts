import type { KeyLayers } from "./hindi_keyboards";

export const INSCRIPT_SOURCE =
  "The INSCRIPT Devanagari layout standardised by the Government of India, as Windows ships it as " +
  '"Devanagari - INSCRIPT" (Microsoft keyboard layout kbdindev, all four layers; the layer table is also ' +
  "published in Mottie/Keyboard layouts/ms-Devanagari.js): ASCII digits plain and the Devanagari digits on AltGr, " +
  "the nukta letters on AltGr and Shift+AltGr (given as letter and nukta, the form the converted papers hold). Slash gives य and य़ as on the Linux INSCRIPT layout (Klavaro " +
  "Inscript chart). The Vedic accent marks of the AltGr layer are left out: Hindi does not use them.";

/** Each physical key's Unicode text by layer. */
export const INSCRIPT_KEYS: ReadonlyMap<string, KeyLayers> = new Map<string, KeyLayers>([
  ["Space", { base: " ", shift: " " }],
  ["Enter", { base: "\n", shift: "\n" }],
  ["Backquote", { base: "\u094a", shift: "\u0912" }], // ॊ ऒ
  ["Digit1", { base: "1", altgr: "१", shift: "\u090d" }], // ऍ
  ["Digit2", { base: "2", altgr: "२", shift: "\u0945" }], // ॅ
  ["Digit3", { base: "3", altgr: "३", shift: "\u094d\u0930" }], // ्र
  ["Digit4", { base: "4", altgr: "४", shift: "\u0930\u094d" }], // र्
  ["Digit5", { base: "5", altgr: "५", shift: "ज्ञ" }],
  ["Digit6", { base: "6", altgr: "६", shift: "त्र" }],
  ["Digit7", { base: "7", altgr: "७", shift: "क्ष" }],
  ["Digit8", { base: "8", altgr: "८", shift: "श्र" }],
  ["Digit9", { base: "9", altgr: "९", shift: "(" }],
  ["Digit0", { base: "0", altgr: "०", shift: ")" }],
  ["Minus", { base: "-", shift: "\u0903" }], // ः
  ["Equal", { base: "\u0943", shift: "\u090b", altgr: "\u0944", shift_altgr: "\u0960" }], // ृ ऋ ॄ ॠ
  ["KeyQ", { base: "\u094c", shift: "\u0914" }], // ौ औ
  ["KeyW", { base: "\u0948", shift: "\u0910" }], // ै ऐ
  ["KeyE", { base: "\u093e", shift: "\u0906" }], // ा आ
  ["KeyR", { base: "\u0940", shift: "\u0908", altgr: "\u0963", shift_altgr: "\u0961" }], // ी ई ॣ ॡ
  ["KeyT", { base: "\u0942", shift: "\u090a" }], // ू ऊ
  ["KeyY", { base: "ब", shift: "भ" }],
  ["KeyU", { base: "ह", shift: "ङ" }],
  ["KeyI", { base: "ग", shift: "घ", altgr: "ग\u093c" }], // ग़
  ["KeyO", { base: "द", shift: "ध" }],
  ["KeyP", { base: "ज", shift: "झ", altgr: "ज\u093c" }], // ज़
  ["BracketLeft", { base: "ड", shift: "ढ", altgr: "ड\u093c", shift_altgr: "ढ\u093c" }], // ड़ ढ़
  ["BracketRight", { base: "\u093c", shift: "ञ" }], // nukta
  ["Backslash", { base: "\u0949", shift: "\u0911" }], // ॉ ऑ
  ["IntlBackslash", { base: "\u0949", shift: "\u0911" }], // the same on the extra key of 102-key boards
  ["KeyA", { base: "\u094b", shift: "\u0913" }], // ो ओ
  ["KeyS", { base: "\u0947", shift: "\u090f" }], // े ए
  ["KeyD", { base: "\u094d", shift: "\u0905" }], // halant, अ
  ["KeyF", { base: "\u093f", shift: "\u0907", altgr: "\u0962", shift_altgr: "\u090c" }], // ि इ ॢ ऌ
  ["KeyG", { base: "\u0941", shift: "\u0909" }], // ु उ
  ["KeyH", { base: "प", shift: "फ", shift_altgr: "फ\u093c" }], // फ़
  ["KeyJ", { base: "र", shift: "\u0931" }], // ऱ
  ["KeyK", { base: "क", shift: "ख", altgr: "क\u093c", shift_altgr: "ख\u093c" }], // क़ ख़
  ["KeyL", { base: "त", shift: "थ" }],
  ["Semicolon", { base: "च", shift: "छ" }],
  ["Quote", { base: "ट", shift: "ठ" }],
  ["KeyZ", { base: "\u0946", shift: "\u090e" }], // ॆ ऎ
  ["KeyX", { base: "\u0902", shift: "\u0901", shift_altgr: "ॐ" }], // ं ँ
  ["KeyC", { base: "म", shift: "ण" }],
  ["KeyV", { base: "न", shift: "\u0929" }], // ऩ
  ["KeyB", { base: "व", shift: "\u0934" }], // ऴ
  ["KeyN", { base: "ल", shift: "ळ" }],
  ["KeyM", { base: "स", shift: "श" }],
  ["Comma", { base: ",", shift: "ष", altgr: "\u0970" }], // ॰
  ["Period", { base: ".", shift: "\u0964", altgr: "\u0965", shift_altgr: "\u093d" }], // । ॥ ऽ
  ["Slash", { base: "य", shift: "\u095f" }], // य़
]);
