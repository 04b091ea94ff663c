import { afterAll, describe, expect, it } from "vitest";
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { deflateSync } from "node:zlib";
import { jsPDF } from "jspdf";
import { PdfPageImages } from "./pdf_page_images";
import { png_image_stream } from "./png_image_stream";

type Rgb = readonly [number, number, number];

const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(bytes: Uint8Array): number {
  let c = 0xffffffff;
  for (const byte of bytes) c = CRC_TABLE[(c ^ byte) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type: string, data: Uint8Array): Buffer {
  const body = Buffer.concat([Buffer.from(type, "latin1"), data]);
  const head = Buffer.alloc(4);
  head.writeUInt32BE(data.length);
  const tail = Buffer.alloc(4);
  tail.writeUInt32BE(crc32(body));
  return Buffer.concat([head, body, tail]);
}

interface PngSpec {
  width: number;
  height: number;
  colorType?: number;
  depth?: number;
  interlace?: number;
  /** Raw rows, each led by its filter byte. */
  rows: number[][];
  palette?: number[];
  /** Splits the compressed rows over this many IDAT chunks. */
  idatParts?: number;
}

/** The PNG and its compressed rows, as binary strings. */
function make_png(spec: PngSpec): { png: string; idat: string } {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(spec.width, 0);
  header.writeUInt32BE(spec.height, 4);
  header.set([spec.depth ?? 8, spec.colorType ?? 6, 0, 0, spec.interlace ?? 0], 8);
  const idat = deflateSync(Buffer.from(spec.rows.flat()));
  const parts = spec.idatParts ?? 1;
  const step = Math.ceil(idat.length / parts);
  const chunks = [chunk("IHDR", header)];
  if (spec.palette) chunks.push(chunk("PLTE", Buffer.from(spec.palette)));
  for (let at = 0; at < idat.length; at += step) chunks.push(chunk("IDAT", idat.subarray(at, at + step)));
  chunks.push(chunk("IEND", new Uint8Array()));
  const signature = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
  return { png: Buffer.concat([signature, ...chunks]).toString("latin1"), idat: idat.toString("latin1") };
}

const RED: Rgb = [220, 30, 40];
const GREEN: Rgb = [20, 200, 60];
const BLUE: Rgb = [30, 60, 230];
const SLATE: Rgb = [30, 41, 59];

// A 2 × 2 image whose second row uses the Up and Paeth predictors, so the reader must undo PNG filtering.
function quadrant_png(colors: 3 | 4, idatParts = 1) {
  const px = (rgb: Rgb) => (colors === 4 ? [...rgb, 255] : [...rgb]);
  const top = [...px(RED), ...px(GREEN)];
  const bottom = [...px(BLUE), ...px(SLATE)];
  const up = bottom.map((value, i) => (value - top[i] + 256) % 256);
  return make_png({
    width: 2,
    height: 2,
    colorType: colors === 4 ? 6 : 2,
    rows: [
      [0, ...top],
      [2, ...up],
    ],
    idatParts,
  });
}

const scratch = mkdtempSync(join(tmpdir(), "kesto-pdf-images-"));
afterAll(() => rmSync(scratch, { recursive: true, force: true }));

/** Renders a PDF page with poppler and returns the colour at the centres of its four quarters. */
function quarter_colors(pdf: ArrayBuffer, page: number): Rgb[] {
  const file = join(scratch, `doc-${page}-${Math.random().toString(36).slice(2)}.pdf`);
  writeFileSync(file, Buffer.from(pdf));
  const ppm = execFileSync("pdftoppm", ["-r", "20", "-f", String(page), "-l", String(page), file]);
  const header = ppm.toString("latin1", 0, 20).match(/^P6\s+(\d+)\s+(\d+)\s+255\s/);
  if (!header) throw new Error("pdftoppm gave no P6 image");
  const [width, height] = [Number(header[1]), Number(header[2])];
  const data = ppm.subarray(header[0].length);
  const at = (x: number, y: number): Rgb => {
    const i = (Math.round(y) * width + Math.round(x)) * 3;
    return [data[i], data[i + 1], data[i + 2]];
  };
  return [
    at(width / 4, height / 4),
    at((3 * width) / 4, height / 4),
    at(width / 4, (3 * height) / 4),
    at((3 * width) / 4, (3 * height) / 4),
  ];
}

function expect_close(actual: Rgb[], expected: Rgb[]) {
  actual.forEach((rgb, i) =>
    rgb.forEach((value, c) => expect(Math.abs(value - expected[i][c])).toBeLessThanOrEqual(2)),
  );
}

describe("png_image_stream", () => {
  it("joins the IDAT chunks of an RGB or RGBA PNG unchanged", () => {
    for (const colors of [3, 4] as const) {
      const { png, idat } = quadrant_png(colors, 3);
      expect(png_image_stream(png)).toEqual({ width: 2, height: 2, colors, data: idat });
    }
  });

  it.each([
    { name: "a palette image", spec: { width: 1, height: 1, colorType: 3, rows: [[0, 0]], palette: [1, 2, 3] } },
    { name: "16 bits per sample", spec: { width: 1, height: 1, depth: 16, rows: [[0, 1, 2, 3, 4, 5, 6, 7, 8]] } },
    { name: "an interlaced image", spec: { width: 1, height: 1, interlace: 1, rows: [[0, 1, 2, 3, 4]] } },
    { name: "grey", spec: { width: 1, height: 1, colorType: 0, rows: [[0, 9]] } },
  ])("leaves $name to a full decoder", ({ spec }) => {
    expect(png_image_stream(make_png(spec).png)).toBeNull();
  });

  it("refuses bytes that are no complete PNG", () => {
    const { png } = quadrant_png(4);
    expect(png_image_stream(png.slice(0, -20))).toBeNull();
    expect(png_image_stream("\x01\x02\x03")).toBeNull();
  });
});

describe("PdfPageImages", () => {
  it("embeds the PNG's compressed rows as they are and a reader draws the right colours", () => {
    const doc = new jsPDF({ orientation: "portrait", unit: "mm", format: "a4" });
    const images = new PdfPageImages(doc);
    const rgba = quadrant_png(4);
    const rgb = quadrant_png(3);
    images.place(rgba.png, 0, 0, 210, 297);
    doc.addPage();
    images.place(rgb.png, 0, 0, 210, 297);
    const pdf = doc.output("arraybuffer");

    const bytes = Buffer.from(pdf);
    expect(bytes.indexOf(Buffer.from(rgba.idat, "latin1"))).toBeGreaterThan(0);
    expect(bytes.indexOf(Buffer.from(rgb.idat, "latin1"))).toBeGreaterThan(0);
    const file = join(scratch, "two.pdf");
    writeFileSync(file, bytes);
    expect(execFileSync("pdfinfo", [file]).toString()).toMatch(/Pages:\s+2\n/);
    expect_close(quarter_colors(pdf, 1), [RED, GREEN, BLUE, SLATE]);
    expect_close(quarter_colors(pdf, 2), [RED, GREEN, BLUE, SLATE]);
  });

  it("hands any other PNG to jsPDF's own decoder", () => {
    const doc = new jsPDF({ orientation: "portrait", unit: "mm", format: "a4" });
    const palette = make_png({
      width: 2,
      height: 1,
      colorType: 3,
      palette: [...RED, ...BLUE],
      rows: [[0, 0, 1]],
    });
    new PdfPageImages(doc).place(palette.png, 0, 0, 210, 297);
    const [left, right] = quarter_colors(doc.output("arraybuffer"), 1);
    expect_close([left, right], [RED, BLUE]);
  });

  it("keeps the placed rectangle: an image over the top half leaves the bottom white", () => {
    const doc = new jsPDF({ orientation: "portrait", unit: "mm", format: "a4" });
    new PdfPageImages(doc).place(quadrant_png(4).png, 0, 0, 210, 148.5);
    const colors = quarter_colors(doc.output("arraybuffer"), 1);
    expect_close(colors.slice(2), [
      [255, 255, 255],
      [255, 255, 255],
    ]);
  });
});
