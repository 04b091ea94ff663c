/** The compressed pixel rows of a PNG, which a PDF reader inflates itself with the PNG predictors. */
export interface PngImageStream {
  width: number;
  height: number;
  /** 3 for RGB, 4 for RGB with alpha. */
  colors: 3 | 4;
  /** The zlib stream: the IDAT chunks' data, joined. */
  data: Uint8Array;
}

const SIGNATURE = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];
const COLOR_TYPE_RGB = 2;
const COLOR_TYPE_RGBA = 6;

function chunk_type(bytes: Uint8Array, at: number): string {
  return String.fromCharCode(bytes[at], bytes[at + 1], bytes[at + 2], bytes[at + 3]);
}

/**
 * The image stream of a PNG of 8-bit RGB or RGBA rows, not interlaced; null for any other PNG or for bytes that are
 * no complete PNG, which are left to a full decoder.
 */
export function png_image_stream(png: Uint8Array): PngImageStream | null {
  if (png.length < SIGNATURE.length || SIGNATURE.some((byte, index) => png[index] !== byte)) return null;
  const view = new DataView(png.buffer, png.byteOffset, png.byteLength);
  let header: Omit<PngImageStream, "data"> | null = null;
  const parts: Uint8Array[] = [];
  let at = SIGNATURE.length;
  while (at + 12 <= png.length) {
    const length = view.getUint32(at);
    const type = chunk_type(png, at + 4);
    const start = at + 8;
    if (start + length + 4 > png.length) return null;
    if (type === "IHDR") {
      const [depth, color_type, compression, filter, interlace] = png.subarray(start + 8, start + 13);
      const plain = depth === 8 && compression === 0 && filter === 0 && interlace === 0;
      if (!plain || (color_type !== COLOR_TYPE_RGB && color_type !== COLOR_TYPE_RGBA)) return null;
      header = {
        width: view.getUint32(start),
        height: view.getUint32(start + 4),
        colors: color_type === COLOR_TYPE_RGB ? 3 : 4,
      };
    } else if (type === "IDAT") {
      parts.push(png.subarray(start, start + length));
    } else if (type === "IEND") {
      if (!header || parts.length === 0) return null;
      const data = new Uint8Array(parts.reduce((sum, part) => sum + part.length, 0));
      let offset = 0;
      for (const part of parts) {
        data.set(part, offset);
        offset += part.length;
      }
      return { ...header, data };
    }
    at = start + length + 4;
  }
  return null;
}
