import { describe, expect, it } from "vitest";
import { type_keys } from "./hindi_key_engine";
import type { KeyPress } from "./hindi_keyboards";
import { us_press_of } from "./us_key_positions";

const presses_of = (keys: string): KeyPress[] =>
  [...keys].map((character) => {
    const press = us_press_of(character);
    if (!press) throw new Error(`no key gives ${character}`);
    return press;
  });

const NUKTA = "\u093c";

// Each word as the keys pressed on the Inscript keyboard, written as each key's US character.
const WORDS: ReadonlyArray<readonly [keys: string, unicode: string]> = [
  ["Yejl", "भारत"],
  ["kf", "कि"],
  ["&s^", "क्षेत्र"],
  ["%ev", "ज्ञान"],
  ["*odOe", "श्रद्धा"],
  ["ufxor", "हिंदी"],
  ["bjd<", "वर्ष"],
  ["b$<", "वर्ष"],
  ["h#keM", "प्रकाश"],
  ["hdjkeM", "प्रकाश"],
  ["y[]e", `बड${NUKTA}ा`],
  ["h{]ve", `पढ${NUKTA}ना`],
  ["p]jtj", `ज${NUKTA}रूर`],
  ["H]eFn", `फ${NUKTA}ाइल`],
  ["K]ev", `ख${NUKTA}ान`],
  ["i]p]n", `ग${NUKTA}ज${NUKTA}ल`],
  ["EXK", "आँख"],
  ["uXmr", "हँसी"],
  ["og_K", "दुःख"],
  ["Dl_", "अतः"],
  ["mfxu", "सिंह"],
  ["k\\nsp", "कॉलेज"],
  ["|H]fm", `ऑफ${NUKTA}िस`],
  ["Wme", "ऐसा"],
  ["Qjl", "औरत"],
  ["Aj", "ओर"],
  ["Thj", "ऊपर"],
  ["RMdbj", "ईश्वर"],
  ["Gldlj", "उत्तर"],
  ["Sk", "एक"],
  ["+<f", "ऋषि"],
  ["k=<f", "कृषि"],
  ["i=u", "गृह"],
  ["Ij", "घर"],
  ["beUdc/", "वाङ्मय"],
  [";e/", "चाय"],
  [":e^", "छात्र"],
  ["Px[e", "झंडा"],
  ["D}dpv", "अञ्जन"],
  ["'ce'j", "टमाटर"],
  ['"x[', "ठंड"],
  ["{an", "ढोल"],
  ["kejC", "कारण"],
  ["Lenr", "थाली"],
  ["Ov", "धन"],
  ["vck", "नमक"],
  ["Hn", "फल"],
  ["caj", "मोर"],
  ["/u", "यह"],
  ["n[]ke", `लड${NUKTA}का`],
  ["Msj", "शेर"],
  ["<'dkaC", "षट्कोण"],
  ["mdktn", "स्कूल"],
  ["ueL", "हाथ"],
  ["kd/e", "क्या"],
  ["'#k", "ट्रक"],
  ["odbej", "द्वार"],
  ["hldle", "पत्ता"],
  ["i#ec", "ग्राम"],
  ["bfod/e", "विद्या"],
  ["ygodOf", "बुद्धि"],
  ["y#eudcC", "ब्राह्मण"],
  ["cwx", "मैं"],
  ["uwx", "हैं"],
  ["kqv", "कौन"],
  ["jgh/e", "रुपया"],
  ["TX;e", "ऊँचा"],
  ["mxmdk=l", "संस्कृत"],
  ["Ye<e>", "भाषा।"],
  ["1947", "1947"],
  ["/ueX", "यहाँ"],
  ["osM-bfosM", "देश-विदेश"],
  ["k=h/e", "कृपया"],
  ["k@", "कॅ"],
  ["!", "ऍ"],
  ["(k)", "(क)"],
  ["kq, kq.", "कौ, कौ."],
];

describe("the Inscript keyboard", () => {
  it.each(WORDS)("keys %s give %s", (keys, unicode) => {
    expect(type_keys("inscript", presses_of(keys))).toBe(unicode);
  });

  it.each([
    [{ code: "KeyX", altgr: true, shift: true }, "ॐ"],
    [{ code: "Digit2", altgr: true }, "२"],
    [{ code: "Digit0", altgr: true }, "०"],
    [{ code: "Comma", altgr: true }, "॰"],
    [{ code: "KeyK", altgr: true }, `क${NUKTA}`],
    [{ code: "KeyK", altgr: true, shift: true }, `ख${NUKTA}`],
    [{ code: "BracketLeft", altgr: true, shift: true }, `ढ${NUKTA}`],
    [{ code: "Period", altgr: true }, "॥"],
    [{ code: "Period", altgr: true, shift: true }, "ऽ"],
    [{ code: "Equal", altgr: true, shift: true }, "ॠ"],
  ] as const)("AltGr press %o gives %s", (press, unicode) => {
    expect(type_keys("inscript", [press])).toBe(unicode);
  });
});
