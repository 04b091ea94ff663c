import { describe, expect, it } from "vitest";
import { BUILTIN_HINDI_PASSAGES } from "@/content/builtin_hindi_passages";
import { hindi_text_from_file, unicode_to_legacy_in_steps } from "./hindi_text_import";
import { ConversionError } from "./legacy_hindi_codes";
import { legacy_to_unicode } from "./legacy_to_unicode";
import { decode_text_bytes } from "./text_file";
import { unicode_to_legacy } from "./unicode_to_legacy";

const utf8 = (text: string) => [...new TextEncoder().encode(text)];
const utf16 = (text: string, little: boolean) =>
  [...text].flatMap((c) => {
    const code = c.charCodeAt(0);
    return little ? [code & 0xff, code >> 8] : [code >> 8, code & 0xff];
  });

// [file, its bytes, the text to store, converted, the warning's start or null]
const FILES: ReadonlyArray<readonly [string, number[], string, boolean, string | null]> = [
  ["UTF-8 Unicode", utf8("भारत का संविधान।"), "Hkkjr dk lafo/kkuA", true, null],
  ["UTF-8 Unicode with a mark", [0xef, 0xbb, 0xbf, ...utf8("किताब")], "fdrkc", true, null],
  ["UTF-16 LE with a mark", [0xff, 0xfe, ...utf16("धर्म\r\nकर्म", true)], "/keZ\ndeZ", true, null],
  ["UTF-16 BE with a mark", [0xfe, 0xff, ...utf16("ऊर्जा", false)], "ÅtkZ", true, null],
  ["legacy windows-1252", [0x48, 0x6b, 0x6b, 0x6a, 0x72, 0x97], "Hkkjr\u2014", false, null],
  ["legacy whose code à starts UTF-8 runs", [0x66, 0x70, 0xe0, 0x20, 0xe0, 0x6b], "fpà àk", false, null],
  [
    "legacy with a code the fonts lack",
    [0x64, 0x6b, 0x20, 0xb2],
    "dk \u00b2",
    false,
    'the first "²" (U+00B2) at position 4',
  ],
];

describe("Hindi text from a chosen file", () => {
  it.each(FILES)("%s", async (_file, bytes, stored, converted, warning) => {
    const text = decode_text_bytes(new Uint8Array(bytes)).replace(/\r\n/g, "\n");
    const result = await hindi_text_from_file(text);
    expect(result.text).toBe(stored);
    expect(result.converted).toBe(converted);
    if (warning === null) expect(result.warning).toBeNull();
    else expect(result.warning).toContain(warning);
  });

  it.each([
    ["Latin words among the Devanagari", "भारत India", "I", 5],
    ["a Latin letter after a line break", "पहली पंक्ति\nदूसरी x", "x", 18],
  ])("refuses %s whole, naming the first character", async (_what, text, character, index) => {
    const refused = await hindi_text_from_file(text).catch((failure: unknown) => failure);
    expect(refused).toBeInstanceOf(ConversionError);
    expect(refused).toMatchObject({ character, index });
  });
});

describe("a 5 MB Unicode file", () => {
  const unicode = BUILTIN_HINDI_PASSAGES.map((p) => legacy_to_unicode(p.content)).join("\n");
  const big = Array(Math.ceil((5 * 1024 * 1024) / new TextEncoder().encode(unicode).length))
    .fill(unicode)
    .join("\n");

  it("converts in steps that let the page run between them, to the same text as at once", async () => {
    const fractions: number[] = [];
    let ticks = 0;
    const ticker = setInterval(() => (ticks += 1), 0);
    const converted = await unicode_to_legacy_in_steps(big, (fraction) => fractions.push(fraction));
    clearInterval(ticker);
    expect(new TextEncoder().encode(big).length).toBeGreaterThanOrEqual(5 * 1024 * 1024);
    expect(converted).toBe(unicode_to_legacy(big));
    expect(fractions.length).toBeGreaterThan(10);
    expect(fractions).toEqual([...fractions].sort((a, b) => a - b));
    expect(fractions.at(-1)).toBe(1);
    // Other work of the page ran while the file was converted.
    expect(ticks).toBeGreaterThan(5);
  });

  it("names a bad character far into the file by its place in the whole file", async () => {
    const index = big.length - 1000;
    const spoiled = `${big.slice(0, index)}Q${big.slice(index + 1)}`;
    const refused = await unicode_to_legacy_in_steps(spoiled).catch((failure: unknown) => failure);
    expect(refused).toMatchObject({ character: "Q", index });
  });
});
