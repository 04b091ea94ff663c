/**
 * The compressed pixel rows of a PNG, which a PDF reader inflates itself with the PNG predictors. PNGs are held as
 * binary strings (one character per byte), the form in which jsPDF writes streams and in which `atob` decodes.
 */
export interface PngImageStream {
  width: number;
  height: number;
  /** 3 for RGB, 4 for RGB with alpha. */
  colors: 3 | 4;
  /** The zlib stream: the IDAT chunks' data, joined, as a binary string. */
  data: string;
}

const SIGNATURE = "\x89PNG\r\n\x1a\n";
const COLOR_TYPE_RGB = 2;
const COLOR_TYPE_RGBA = 6;

function uint32(png: string, at: number): number {
  return (
    png.charCodeAt(at) * 0x1000000 +
    ((png.charCodeAt(at + 1) << 16) | (png.charCodeAt(at + 2) << 8) | png.charCodeAt(at + 3))
  );
}

/**
 * The image stream of a PNG of 8-bit RGB or RGBA rows, not interlaced; null for any other PNG or for bytes that are
 * no complete PNG, which are left to a full decoder.
 */
export function png_image_stream(png: string): PngImageStream | null {
  if (!png.startsWith(SIGNATURE)) return null;
  let header: Omit<PngImageStream, "data"> | null = null;
  const parts: string[] = [];
  let at = SIGNATURE.length;
  while (at + 12 <= png.length) {
    const length = uint32(png, at);
    const type = png.slice(at + 4, at + 8);
    const start = at + 8;
    if (start + length + 4 > png.length) return null;
    if (type === "IHDR") {
      const [depth, color_type, compression, filter, interlace] = [8, 9, 10, 11, 12].map((i) =>
        png.charCodeAt(start + i),
      );
      const plain = depth === 8 && compression === 0 && filter === 0 && interlace === 0;
      if (!plain || (color_type !== COLOR_TYPE_RGB && color_type !== COLOR_TYPE_RGBA)) return null;
      header = {
        width: uint32(png, start),
        height: uint32(png, start + 4),
        colors: color_type === COLOR_TYPE_RGB ? 3 : 4,
      };
    } else if (type === "IDAT") {
      parts.push(png.slice(start, start + length));
    } else if (type === "IEND") {
      return header && parts.length > 0 ? { ...header, data: parts.join("") } : null;
    }
    at = start + length + 4;
  }
  return null;
}
