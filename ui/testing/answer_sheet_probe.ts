// Runs inside the program's web view (injected by the end-to-end tests): lays out answer sheets while recording
// what is drawn on which page, and makes their PDFs.
import { layout_answer_sheet, type AnswerSheetData } from "@/exam/answer_sheet/layout_answer_sheet";
import { load_answer_sheet_fonts, render_answer_sheet_pdf } from "@/exam/answer_sheet/answer_sheet_pdf";

export interface DrawnPiece {
  page: number;
  op: "fillRect" | "strokeRect" | "fillText";
  x: number;
  y: number;
  width: number;
  height?: number;
  text?: string;
  font: string;
  style: string;
}

interface Recorded extends Omit<DrawnPiece, "page"> {
  canvas: HTMLCanvasElement;
}

function record_drawing<T>(run: () => T): { result: T; pieces: Recorded[] } {
  const prototype = CanvasRenderingContext2D.prototype;
  const { fillRect, strokeRect, fillText } = prototype;
  const pieces: Recorded[] = [];
  const note = (ctx: CanvasRenderingContext2D, piece: Omit<Recorded, "canvas" | "font" | "style">, style: unknown) =>
    pieces.push({ ...piece, canvas: ctx.canvas, font: ctx.font, style: String(style) });
  prototype.fillRect = function (x, y, width, height) {
    note(this, { op: "fillRect", x, y, width, height }, this.fillStyle);
    fillRect.call(this, x, y, width, height);
  };
  prototype.strokeRect = function (x, y, width, height) {
    note(this, { op: "strokeRect", x, y, width, height }, this.strokeStyle);
    strokeRect.call(this, x, y, width, height);
  };
  prototype.fillText = function (text, x, y, max_width) {
    note(this, { op: "fillText", x, y, text, width: this.measureText(text).width }, this.fillStyle);
    fillText.call(this, text, x, y, max_width);
  };
  try {
    return { result: run(), pieces };
  } finally {
    Object.assign(prototype, { fillRect, strokeRect, fillText });
  }
}

function base64(bytes: Uint8Array): string {
  let text = "";
  for (let at = 0; at < bytes.length; at += 0x2000) {
    text += String.fromCharCode.apply(null, bytes.subarray(at, at + 0x2000) as unknown as number[]);
  }
  return btoa(text);
}

const probe = {
  /** The number of pages and every rectangle and text line drawn, with its page counted from 0. */
  async layout(data: AnswerSheetData): Promise<{ pages: number; pieces: DrawnPiece[] }> {
    await load_answer_sheet_fonts();
    const { result: pages, pieces } = record_drawing(() => layout_answer_sheet(data));
    return {
      pages: pages.length,
      pieces: pieces.map(({ canvas, ...piece }) => ({ ...piece, page: pages.indexOf(canvas) })),
    };
  },
  /** The PDF's bytes in base64. */
  async pdf(data: AnswerSheetData): Promise<string> {
    const doc = await render_answer_sheet_pdf(data);
    return base64(new Uint8Array(doc.output("arraybuffer")));
  },
};

declare global {
  interface Window {
    __answer_sheet_probe?: typeof probe;
  }
}

window.__answer_sheet_probe = probe;
