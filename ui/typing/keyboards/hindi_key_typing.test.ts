import { describe, expect, it } from "vitest";
import { BUILTIN_HINDI_PASSAGES } from "@/content/builtin_hindi_passages";
import { legacy_to_unicode } from "../legacy_to_unicode";
import { HindiKeyTyping, type_keys } from "./hindi_key_engine";
import { HINDI_KEYBOARDS, type HindiKeyboard, type KeyPress } from "./hindi_keyboards";
import { remington_presses_of } from "./remington_key_sequence";
import { US_KEYS, us_press_of } from "./us_key_positions";

const BACKSPACE = "⌫";

// Devanagari, printable ASCII, line breaks, typographic quotes and the rupee sign.
const HINDI_TEXT = /^[\u0900-\u097f\x20-\x7e\n‘’“”₹]*$/;

/** Plays keys on a typing: legacy codes for Remington, US characters for Inscript, ⌫ for Backspace. */
function play(keyboard: HindiKeyboard, keys: string, typing = new HindiKeyTyping(keyboard)): HindiKeyTyping {
  for (const key of keys) {
    if (key === BACKSPACE) {
      typing.backspace();
      continue;
    }
    const press = keyboard === "inscript" ? us_press_of(key) : remington_presses_of(key)?.[0];
    if (!press) throw new Error(`no key gives ${key}`);
    expect(typing.press(press)).toBe(true);
  }
  return typing;
}

describe("Backspace on a Hindi keyboard", () => {
  it.each([
    ["remington-gail", "fd⌫", "ि"], // the consonant goes; the short-i key pressed first stays, alone
    ["remington-gail", "fd⌫⌫", ""],
    ["remington-gail", "fdZ⌫", "कि"], // the reph goes from the front of the syllable
    ["remington-gail", 'o"kZ⌫', "वष"],
    ["remington-gail", "Hk⌫", "भ्"], // the aa stroke goes, the half form stays
    ["remington-gail", "esa⌫", "मे"],
    ["remington-gail", "c<+⌫", "बढ"],
    ["remington-gail", "ds ij⌫⌫⌫", "के"],
    ["remington-gail", "ds f⌫⌫d", "केक"], // back over the word space, into the word before
    ["remington-gail", "⌫⌫d", "क"],
    ["inscript", "kf⌫", "क"],
    ["inscript", "kdl⌫", "क्"],
    ["inscript", "&⌫", ""], // a conjunct key is one key: it goes whole
    ["inscript", "k=h/e⌫⌫", "कृप"],
    ["inscript", "k ⌫⌫", ""],
    ["inscript", "y[]⌫e", "बडा"],
  ] as const)("%s: %s leaves %s", (keyboard, keys, expected) => {
    expect(play(keyboard, keys).text).toBe(expected);
  });

  it("reports whether there was anything to take back", () => {
    const typing = play("remington-gail", "d");
    expect(typing.backspace()).toBe(true);
    expect(typing.backspace()).toBe(false);
    expect(typing.text).toBe("");
  });
});

describe("keys a Hindi keyboard does not use", () => {
  const unused: ReadonlyArray<readonly [HindiKeyboard, KeyPress]> = [
    ["remington-gail", { code: "F1" }],
    ["remington-gail", { code: "Tab" }],
    ["remington-gail", { code: "Escape" }],
    ["remington-gail", { code: "IntlBackslash" }],
    ["remington-gail", { code: "Unidentified" }],
    ["remington-gail", { code: "" }],
    ["remington-gail", { code: "KeyW", altgr: true }],
    ["remington-gail", { code: "Backslash", altgr: true, shift: true }],
    ["inscript", { code: "Tab" }],
    ["inscript", { code: "KeyQ", altgr: true, shift: true }],
    ["inscript", { code: "ArrowLeft", shift: true }],
    ["inscript", { code: "constructor" }],
    ["inscript", { code: "__proto__" }],
  ];

  it.each(unused)("%s ignores %o", (keyboard, press) => {
    const typing = play(keyboard, keyboard === "inscript" ? "kf" : "fd");
    const before = typing.text;
    expect(typing.press(press)).toBe(false);
    expect(typing.text).toBe(before);
  });

  it.each(HINDI_KEYBOARDS)(
    "%s: every key on every layer, alone and after a consonant, gives only text the layout can produce",
    (keyboard) => {
      for (const code of [...US_KEYS.map(([key]) => key), "Space", "Enter"]) {
        for (const shift of [false, true]) {
          for (const altgr of [false, true]) {
            const press = { code, shift, altgr };
            for (const run of [
              [press, press],
              [{ code: "KeyK" }, press],
            ]) {
              const text = type_keys(keyboard, run);
              if (keyboard === "legacy") expect(() => legacy_to_unicode(text)).not.toThrow();
              else expect(text).toMatch(HINDI_TEXT);
            }
          }
        }
      }
    },
  );

  it("a held key repeating types its character again, as the layout would", () => {
    const typing = play("inscript", "");
    for (let i = 0; i < 3; i++) typing.press({ code: "KeyK" });
    expect(typing.text).toBe("ककक");
  });
});

describe("every built-in Hindi passage typed key by key", () => {
  it.each(BUILTIN_HINDI_PASSAGES.map((passage) => [passage.title, passage.content] as const))(
    "%s: legacy codes converted equal the Remington text",
    (_title, content) => {
      const presses = remington_presses_of(content);
      expect(presses).not.toBeNull();
      const keys = presses ?? [];
      const legacy = new HindiKeyTyping("legacy");
      const remington = new HindiKeyTyping("remington-gail");
      for (const press of keys) {
        legacy.press(press);
        remington.press(press);
      }
      expect(legacy_to_unicode(legacy.text)).toBe(legacy_to_unicode(content));
      expect(remington.text).toBe(legacy_to_unicode(legacy.text));
      expect(type_keys("remington-gail", keys)).toBe(remington.text);

      // Taking keys back must give exactly the text of the shorter run, word spaces included.
      for (let i = 0; i < 40; i++) remington.backspace();
      expect(remington.text).toBe(type_keys("remington-gail", keys.slice(0, -40)));
    },
  );
});

describe("a resumed answer", () => {
  // The saved text, the keys typed after it (play's notation), the text they give, then the text after each backspace.
  it.each([
    ["remington-gail", "कि", "", "कि", ["ि", ""]], // the consonant goes first; the short-i key pressed before it stays
    ["remington-gail", "धर्म", "", "धर्म", ["धम", "ध"]], // the reph key, pressed last, goes first
    ["remington-gail", "मेरा भारत ", "", "मेरा भारत ", ["मेरा भारत", "मेरा भार", "मेरा भा"]],
    ["remington-gail", "भ्", "", "भ्", [""]], // a half letter is one key
    ["remington-gail", "भ्", "k", "भ", ["भ्", ""]], // the aa stroke after a half letter makes it whole
    ["remington-gail", "कर्", "", "कर्", ["कर", "क"]], // र has no half letter: its halant has a key of its own
    ["remington-gail", "दृक् ", "", "दृक् ", ["दृक्", "दृक"]], // a finished word's halant is the halant key
    ["remington-gail", "ज्ञान", "", "ज्ञान", ["ज्ञा", "ज्ञ", ""]], // the typewriter's conjunct key goes whole
    ["remington-gail", "क्षमा", "", "क्षमा", ["क्षम", "क्ष", "क्ष्", ""]],
    ["remington-gail", "प्रकाश", "", "प्रकाश", ["प्रकाश्", "प्रका", "प्रक"]],
    ["remington-gail", "वर्ष ि", "d", "वर्ष कि", ["वर्ष ि", "वर्ष ", "वर्ष", "वष"]], // the short i waits for its consonant
    ["remington-gail", "नम", "Z", "नर्म", ["नम", "न"]], // a reph typed after the resume moves into the saved word
    ["remington-gail", "१२ ", "", "१२ ", ["१२", "१"]],
    ["remington-gail", "ab ", "d", "ab क", ["ab ", "ab", "a", ""]], // a word no keys give goes a character at a time
    ["remington-gail", "ab", "d", "abक", ["ab", "a", ""]],
    ["remington-gail", "क  \n", "", "क  \n", ["क  ", "क ", "क", ""]],
    ["inscript", " ", "k", " क", [" ", ""]],
    ["inscript", "कि", "", "कि", ["क", ""]],
    ["inscript", "क्षमा ", "", "क्षमा ", ["क्षमा", "क्षम", "क्ष", "क्"]],
    ["inscript", "हिंदी ", "k", "हिंदी क", ["हिंदी ", "हिंदी", "हिंद"]],
    ["inscript", "ग़", "", "ग़", ["ग", ""]],
  ] as const)("%s: %s, then %s", (keyboard, saved, keys, after_keys, after_backspaces) => {
    const typing = new HindiKeyTyping(keyboard);
    typing.resume(saved);
    expect(typing.text).toBe(saved);
    play(keyboard, keys, typing);
    expect(typing.text).toBe(after_keys);
    for (const expected of after_backspaces) {
      expect(typing.text_after_backspace()).toBe(expected);
      expect(typing.backspace()).toBe(true);
      expect(typing.text).toBe(expected);
    }
  });

  it.each(BUILTIN_HINDI_PASSAGES.map((passage) => [passage.title, passage.content] as const))(
    "Remington, %s: saved after any of its first 150 words, resumed, it types on and takes back as the live typing",
    (_title, content) => {
      const keys = remington_presses_of(content.split(" ").slice(0, 150).join(" ")) ?? [];
      const live = new HindiKeyTyping("remington-gail");
      keys.forEach((press, index) => {
        if (/[ \n]$/.test(live.text)) {
          const resumed = new HindiKeyTyping("remington-gail");
          resumed.resume(live.text);
          expect(resumed.text_after_backspace().slice(-20), `before key ${index}`).toBe(
            live.text_after_backspace().slice(-20),
          );
          resumed.press(press);
          live.press(press);
          expect(resumed.text.slice(-20), `key ${index}`).toBe(live.text.slice(-20));
        } else {
          live.press(press);
        }
      });
    },
  );

  it.each(["inscript", "remington-gail"] as const)(
    "%s: typing continues after the saved text, and backspace takes it back a character at a time",
    (keyboard) => {
      const typing = new HindiKeyTyping(keyboard);
      typing.resume("भारत ");
      typing.press({ code: keyboard === "inscript" ? "KeyK" : "KeyD" });
      expect(typing.text).toBe("भारत क");
      for (const expected of ["भारत ", "भारत", "भार"]) {
        expect(typing.text_after_backspace()).toBe(expected);
        expect(typing.backspace()).toBe(true);
        expect(typing.text).toBe(expected);
      }
    },
  );

  it("the text a backspace would leave is the text it leaves, across word ends", () => {
    const typing = new HindiKeyTyping("remington-gail");
    for (const press of remington_presses_of('fd o"kZ') ?? []) typing.press(press);
    while (typing.text !== "") {
      const expected = typing.text_after_backspace();
      typing.backspace();
      expect(typing.text).toBe(expected);
    }
    expect(typing.backspace()).toBe(false);
  });
});
