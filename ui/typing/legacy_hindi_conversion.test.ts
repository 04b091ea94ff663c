import { describe, expect, it } from "vitest";
import { BUILTIN_HINDI_PASSAGES } from "@/content/builtin_hindi_passages";
import { ConversionError, LEGACY_CODES } from "./legacy_hindi_codes";
import { legacy_to_unicode } from "./legacy_to_unicode";
import { unicode_to_legacy } from "./unicode_to_legacy";

// [what the case shows, legacy text as typists type it, Unicode]
const BOTH_WAYS: ReadonlyArray<readonly [string, string, string]> = [
  ["plain consonants and vowel signs", "Hkkjr dk", "भारत का"],
  ["short i typed before its consonant", "fdrkc", "किताब"],
  ["short i before a whole cluster of half forms", "fLFkfr", "स्थिति"],
  ["short i before a conjunct with a subjoined r", "fiz;", "प्रिय"],
  ["short i before a nukta consonant", "yM+fd;k¡", "लड़कियाँ"],
  ["reph typed after its syllable", "/keZ", "धर्म"],
  ["reph after the long vowel sign", "ÅtkZ", "ऊर्जा"],
  ["reph after a short i syllable", 'egf"kZ', "महर्षि"],
  ["reph before anusvara", 'o"kksZa', "वर्षों"],
  ["reph over a cluster", "drZO;", "कर्तव्य"],
  ["half forms completed by the aa stroke", "[kkstrs", "खोजते"],
  ["conjuncts with codes of their own", "{k=h; Kku J)k", "क्षत्रीय ज्ञान श्रद्धा"],
  ["round consonant with caret r and hooked y", 'jk"Vªh; Vîw', "राष्ट्रीय ट्यू"],
  ["ligatures with a vowel sign", '—f"k –<+ ân #i :i', "कृषि दृढ़ हृद रुप रूप"],
  ["nukta consonants", "iM+k <+ksy Q+dZ", "पड़ा ढ़ोल फ़र्क"],
  ["half form with nukta, completed", "[+kcj", "ख़बर"],
  ["chandrabindu, anusvara, visarga", "gk¡ vkSj va% ", "हाँ और अंः "],
  ["independent vowels", "v vk b bZ m Å _ , ,s vks vkS vkW", "अ आ इ ई उ ऊ ऋ ए ऐ ओ औ ऑ"],
  ["ee with anusvara", "xbZa", "गईं"],
  ["explicit virama where there is no half form", "vn~Hkqr", "अद्भुत"],
  ["double consonants", "mÙkj feêh gfì;k¡ mís'; fpà czãk", "उत्तर मिट्टी हड्डियाँ उद्देश्य चिह्न ब्रह्मा"],
  ["the o sign after the candra", "MkW- lkW¶Vos;j", "डॉ. सॉफ्टवेयर"],
  ["danda, comma, hyphen, question mark, digits", "2 vDVwcj 1869] ckj&ckj D;k\\ gSA", "2 अक्टूबर 1869, बार-बार क्या? है।"],
  ["Devanagari digits and brackets", "ƒ„… ¼d½", "१२३ (क)"],
];

describe("legacy Hindi conversion", () => {
  it.each(BOTH_WAYS)("%s: reads legacy as Unicode", (_what, legacy, unicode) => {
    expect(legacy_to_unicode(legacy)).toBe(unicode);
  });

  it.each(BOTH_WAYS)("%s: writes Unicode as legacy", (_what, legacy, unicode) => {
    expect(unicode_to_legacy(unicode)).toBe(legacy);
  });

  // Other codes of the encoding for the same sign read the same; writing uses the typists' form.
  it.each([
    ["Ø", "क्र", "dz"],
    ["ç", "प्र", "iz"],
    ["Ñ", "कृ", "—"],
    ["v‚", "ऑ", "vkW"],
    ["Ük", "श", "'k"],
    ["D ", "क् ", "d~ "],
    ["÷", "झ", ">"],
    ["b±", "ईं", "bZa"],
    ["ñ", "॰", "Œ"],
  ])("the variant %s reads as %s and is written back as %s", (variant, unicode, canonical) => {
    expect(legacy_to_unicode(variant)).toBe(unicode);
    expect(unicode_to_legacy(unicode)).toBe(canonical);
  });

  // Unicode punctuation the encoding has no code for is written with the code that draws like it.
  it.each([
    ["colon as the visarga", "नोट: यह", "uksV% ;g"],
    ["straight quotes as curly ones, in turn", "\"राम\" 'क'", "Þjkeß ^d*"],
    ["dashes as the hyphen", "१९४७–४८", "ƒ‹†‰&†Š"],
  ])("writes the %s", (_what, unicode, legacy) => {
    expect(unicode_to_legacy(unicode)).toBe(legacy);
  });

  it("reads precomposed nukta letters and ignores joiners", () => {
    expect(unicode_to_legacy("\u095c\u095e\u0958 क्\u200dष")).toBe("M+Q+d+ {k");
  });

  it.each([
    ["a Latin letter", "नमस्ते world", "w", 7],
    ["an emoji", "पाठ 🙂", "🙂", 4],
    ["a Tamil letter", "கா", "க", 0],
    ["an ampersand", "राम & श्याम", "&", 4],
  ])("refuses Unicode text with %s, naming the first one", (_what, text, character, index) => {
    const attempt = () => unicode_to_legacy(text);
    expect(attempt).toThrow(ConversionError);
    expect(attempt).toThrow(`"${character}"`);
    try {
      attempt();
    } catch (error) {
      expect((error as ConversionError).character).toBe(character);
      expect((error as ConversionError).index).toBe(index);
    }
  });

  it.each([
    ["a Euro sign", "dk€", "€"],
    ["a code the encoding leaves empty", "dk\u00b2", "\u00b2"],
    ["Unicode Devanagari", "dk क", "क"],
  ])("refuses legacy text with %s unless asked to keep it", (_what, text, character) => {
    expect(() => legacy_to_unicode(text)).toThrow(`"${character}"`);
    expect(legacy_to_unicode(text, { keep_unknown: true })).toBe(`का${text.slice(2)}`);
  });

  it("keeps a stray short-i or reph where it was typed instead of failing", () => {
    expect(legacy_to_unicode("f")).toBe("ि");
    expect(legacy_to_unicode("Z d")).toBe("र् क");
  });

  it("reads every single code of the encoding", () => {
    for (const { legacy } of LEGACY_CODES) expect(() => legacy_to_unicode(legacy), legacy).not.toThrow();
  });
});

// Devanagari block, whitespace, ASCII digits and the punctuation the passages use.
const UNICODE_PASSAGE = /^[\u0900-\u097f\s0-9.,?!;:'"()\-‘’“”]*$/u;

describe("built-in Hindi passages in Unicode", () => {
  it.each(BUILTIN_HINDI_PASSAGES.map((p, index) => [index + 1, p.title, p.content] as const))(
    "passage %i (%s) converts to clean Devanagari and back to the same legacy text",
    (_number, _title, content) => {
      const unicode = legacy_to_unicode(content);
      expect(unicode).toMatch(UNICODE_PASSAGE);
      // A vowel sign never starts a word, and the short i never lands after another sign.
      expect(unicode).not.toMatch(/(^|\s)[\u093e-\u094d]|[\u093e-\u094d]\u093f|\u094d\u093e/u);
      expect(unicode_to_legacy(unicode)).toBe(content);
    },
  );
});
