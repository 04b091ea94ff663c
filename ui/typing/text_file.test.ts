import { afterEach, describe, expect, it } from "vitest";
import { mkdtempSync, openAsBlob, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { decode_text_bytes, normalise_line_breaks, read_text_file, TEXT_FILE_READ_ERROR } from "./text_file";

describe("decode_text_bytes", () => {
  it.each([
    { name: "ASCII as is", bytes: [0x48, 0x6b, 0x6b, 0x6a, 0x72], text: "Hkkjr" },
    { name: "en and em dash", bytes: [0x96, 0x97], text: "\u2013\u2014" },
    { name: "an unassigned byte as its C1 control", bytes: [0x81], text: "\u0081" },
    {
      name: "all five unassigned bytes",
      bytes: [0x81, 0x8d, 0x8f, 0x90, 0x9d],
      text: "\u0081\u008d\u008f\u0090\u009d",
    },
    {
      name: "euro sign and Latin-1 range",
      bytes: [0x80, 0xa0, 0xa1, 0xee, 0xff],
      text: "\u20ac\u00a0\u00a1\u00ee\u00ff",
    },
    {
      name: "a UTF-8 mark picks UTF-8 and is dropped",
      bytes: [0xef, 0xbb, 0xbf, 0xe0, 0xa4, 0xb9, 0x69],
      text: "\u0939i",
    },
    { name: "a second UTF-8 mark is content", bytes: [0xef, 0xbb, 0xbf, 0xef, 0xbb, 0xbf], text: "\ufeff" },
    { name: "a UTF-16 LE mark", bytes: [0xff, 0xfe, 0x41, 0x00, 0x39, 0x09], text: "A\u0939" },
    { name: "a UTF-16 BE mark", bytes: [0xfe, 0xff, 0x00, 0x41, 0x09, 0x39], text: "A\u0939" },
    { name: "a lone UTF-8 mark byte stays windows-1252", bytes: [0xef, 0xbb], text: "\u00ef\u00bb" },
    { name: "an empty file", bytes: [], text: "" },
    { name: "line breaks untouched by decoding", bytes: [0x61, 0x0d, 0x0a, 0x62], text: "a\r\nb" },
  ])("$name", ({ bytes, text }) => {
    expect(decode_text_bytes(new Uint8Array(bytes))).toBe(text);
  });

  it("decodes a large file across its internal slices", () => {
    const bytes = new Uint8Array(100_001).map((_, i) => (i % 2 === 0 ? 0x41 : 0x96));
    expect(decode_text_bytes(bytes)).toBe("A\u2013".repeat(50_000) + "A");
  });
});

describe("normalise_line_breaks", () => {
  it.each([
    ["a\r\nb\r\n", "a\nb\n"],
    ["a\rb", "a\nb"],
    ["a\r\r\nb", "a\n\nb"],
    ["a\nb", "a\nb"],
  ])("%j becomes %j", (text, expected) => {
    expect(normalise_line_breaks(text)).toBe(expected);
  });
});

describe("read_text_file", () => {
  let folder: string | undefined;
  afterEach(() => {
    if (folder) rmSync(folder, { recursive: true, force: true });
    folder = undefined;
  });

  it("reads a Windows file with one line feed per break", async () => {
    const file = new Blob([new Uint8Array([0x48, 0x6b, 0x0d, 0x0a, 0x96, 0x0d, 0x0a])]);
    expect(await read_text_file(file)).toBe("Hk\n\u2013\n");
  });

  it("reports a failed read with the fixed text", async () => {
    folder = mkdtempSync(join(tmpdir(), "text-file-"));
    const path = join(folder, "passage.txt");
    writeFileSync(path, "first");
    const file = await openAsBlob(path);
    // Changing the file after it was opened makes the read fail, as with a file removed meanwhile.
    writeFileSync(path, "changed since");
    await expect(read_text_file(file)).rejects.toThrow(TEXT_FILE_READ_ERROR);
  });
});
