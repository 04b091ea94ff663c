import type { jsPDF } from "jspdf";
import { png_image_stream, type PngImageStream } from "./png_image_stream";

// The part of jsPDF's plugin interface that its own image support is built on; its typings leave it out.
interface StreamKeyValue {
  key: string;
  value: string | number;
}

interface JsPdfPluginInternals {
  write(...parts: (string | number)[]): void;
  newObject(): number;
  putStream(options: {
    data: string;
    filters: string[];
    alreadyAppliedFilters?: string[];
    additionalKeyValues: StreamKeyValue[];
    objectId: number;
  }): void;
  events: { subscribe(topic: string, callback: () => void): unknown };
  getCoordinateString(value: number): string;
  getVerticalCoordinateString(value: number): string;
}

interface PlacedImage {
  name: string;
  stream: PngImageStream;
  objectId: number;
}

// Pixels of four components (red, green, blue, alpha) drawn as RGB: the tint transform drops the alpha, which is
// opaque on every page since each page starts filled white.
const RGBA_AS_RGB_FUNCTION = "{ pop }";

/**
 * Places PNG images on a jsPDF document without decoding them: the PNG's compressed rows become the image stream as
 * they are, with the PNG predictors declared, so nothing is inflated or compressed again. PNGs of another kind (a
 * palette, 16 bits, interlaced) go through jsPDF's own decoder.
 */
export class PdfPageImages {
  private readonly images: PlacedImage[] = [];
  private readonly internals: JsPdfPluginInternals;

  constructor(private readonly doc: jsPDF) {
    this.internals = doc.internal as unknown as JsPdfPluginInternals;
    this.internals.events.subscribe("putResources", () => this.write_objects());
    this.internals.events.subscribe("putXobjectDict", () => {
      for (const image of this.images) this.internals.write(`/${image.name}`, image.objectId, "0", "R");
    });
  }

  /**
   * Draws the PNG (a binary string) on the current page in the rectangle given in the document's unit from the
   * top-left corner.
   */
  place(png: string, x: number, y: number, width: number, height: number): void {
    const stream = png_image_stream(png);
    if (!stream) {
      this.doc.addImage(png, "PNG", x, y, width, height, undefined, "FAST");
      return;
    }
    const name = `KP${this.images.length}`;
    this.images.push({ name, stream, objectId: 0 });
    const { getCoordinateString: at_x, getVerticalCoordinateString: at_y } = this.internals;
    this.internals.write("q");
    this.internals.write([at_x(width), "0", "0", at_x(height), at_x(x), at_y(y + height), "cm"].join(" "));
    this.internals.write(`/${name} Do`);
    this.internals.write("Q");
  }

  private write_objects(): void {
    if (this.images.length === 0) return;
    const { internals } = this;
    let rgba_space: number | null = null;
    if (this.images.some((image) => image.stream.colors === 4)) {
      const tint = internals.newObject();
      internals.putStream({
        data: RGBA_AS_RGB_FUNCTION,
        filters: [],
        additionalKeyValues: [
          { key: "FunctionType", value: 4 },
          { key: "Domain", value: "[0 1 0 1 0 1 0 1]" },
          { key: "Range", value: "[0 1 0 1 0 1]" },
        ],
        objectId: tint,
      });
      internals.write("endobj");
      rgba_space = internals.newObject();
      internals.write(`[/DeviceN [/Red /Green /Blue /None] /DeviceRGB ${tint} 0 R]`);
      internals.write("endobj");
    }
    for (const image of this.images) {
      const { width, height, colors, data } = image.stream;
      image.objectId = internals.newObject();
      internals.putStream({
        data,
        filters: [],
        alreadyAppliedFilters: ["/FlateDecode"],
        additionalKeyValues: [
          { key: "Type", value: "/XObject" },
          { key: "Subtype", value: "/Image" },
          { key: "Width", value: width },
          { key: "Height", value: height },
          { key: "ColorSpace", value: colors === 3 ? "/DeviceRGB" : `${rgba_space} 0 R` },
          { key: "BitsPerComponent", value: 8 },
          { key: "DecodeParms", value: `<< /Predictor 15 /Colors ${colors} /BitsPerComponent 8 /Columns ${width} >>` },
        ],
        objectId: image.objectId,
      });
      internals.write("endobj");
    }
  }
}
