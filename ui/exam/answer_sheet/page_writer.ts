import {
  ANSWER_SHEET_COLORS,
  ANSWER_SHEET_FONT_STACK,
  CONTENT_BOTTOM_PX,
  CONTENT_WIDTH_PX,
  PAGE_BACKGROUND,
  PAGE_HEIGHT_PX,
  PAGE_MARGIN_PX,
  PAGE_WIDTH_PX,
  canvas_font,
  to_px,
  type AnswerSheetColor,
} from "./page_geometry";
import { wrap } from "./wrap";

export const CANVAS_UNAVAILABLE_MESSAGE = "Canvas is not available";

export interface TextOptions {
  /** Design units. */
  size: number;
  family?: string;
  weight?: number;
  color?: AnswerSheetColor;
  align?: "left" | "center" | "right";
  /** Left edge in pixels. */
  x?: number;
  /** Pixels. */
  width?: number;
  /** A multiple of the size. */
  lineHeight?: number;
  /** Design units. */
  gapAfter?: number;
}

export interface BoxOptions {
  /** Design units. */
  size: number;
  family: string;
  /** Design units; holds only for a box that fits on one page. */
  minHeight: number;
}

export interface SignatureItem {
  caption: string;
  value?: string;
  title?: string;
  subtitle?: string;
}

const LINE_WIDTH_PX = 2;
const TABLE_TEXT_SIZE = 12;
const TABLE_CELL_MARGIN_PX = 16;
const TABLE_HEADER_PX = to_px(TABLE_TEXT_SIZE * 1.5) + 2 * TABLE_CELL_MARGIN_PX;
const TABLE_VALUE_LINE_PX = 36;
const BOX_MARGIN_PX = 24;
const SIGNATURE_GAP_PX = 32;

/** Takes each page as soon as it is complete; the canvas is drawn over for the next page afterwards. */
export type FinishedPageSink = (page: HTMLCanvasElement) => void;

/**
 * Lays pieces out down a stack of A4-sized canvases, starting a new page when the next piece does not fit. Nothing
 * is drawn on a page once the next one is started, so with a sink the writer hands each finished page over and
 * draws the next on the same canvas: one page's memory instead of one per page.
 */
export class CanvasPageWriter {
  /** The page canvases in order; with a sink, only the one being drawn. */
  readonly pages: HTMLCanvasElement[] = [];
  ctx!: CanvasRenderingContext2D;
  y = PAGE_MARGIN_PX;

  constructor(private readonly sink?: FinishedPageSink) {
    this.newPage();
  }

  newPage(): void {
    if (this.sink && this.pages.length > 0) {
      this.sink(this.ctx.canvas);
      this.start_page(this.ctx);
      return;
    }
    const canvas = document.createElement("canvas");
    canvas.width = PAGE_WIDTH_PX;
    canvas.height = PAGE_HEIGHT_PX;
    const ctx = canvas.getContext("2d");
    if (!ctx) throw new Error(CANVAS_UNAVAILABLE_MESSAGE);
    this.pages.push(canvas);
    this.start_page(ctx);
  }

  /** Hands the last page to the sink; call once the layout is done. */
  finish(): void {
    this.sink?.(this.ctx.canvas);
  }

  private start_page(ctx: CanvasRenderingContext2D): void {
    ctx.fillStyle = PAGE_BACKGROUND;
    ctx.fillRect(0, 0, PAGE_WIDTH_PX, PAGE_HEIGHT_PX);
    ctx.textBaseline = "top";
    ctx.textAlign = "left";
    this.ctx = ctx;
    this.y = PAGE_MARGIN_PX;
  }

  ensure(height: number): void {
    if (this.y + height > CONTENT_BOTTOM_PX) this.newPage();
  }

  /** Lines of the text no wider than the width, measured in the font currently set. */
  wrap(text: string, maxWidth: number): string[] {
    return wrap(text, maxWidth, (piece) => this.ctx.measureText(piece).width);
  }

  text(text: string, options: TextOptions): void {
    const {
      size,
      family = ANSWER_SHEET_FONT_STACK,
      weight = 400,
      color = "text",
      align = "left",
      x = PAGE_MARGIN_PX,
      width = CONTENT_WIDTH_PX,
      lineHeight = 1.5,
      gapAfter = 0,
    } = options;
    const line_height = to_px(size * lineHeight);
    const font = canvas_font(size, family, weight);
    this.ctx.font = font;
    const anchor = align === "center" ? x + width / 2 : align === "right" ? x + width : x;
    for (const line of this.wrap(text, width)) {
      this.ensure(line_height);
      // Set again each line: a new page has a fresh context.
      this.ctx.font = font;
      this.ctx.fillStyle = ANSWER_SHEET_COLORS[color];
      this.ctx.textAlign = align;
      this.ctx.fillText(line, anchor, this.y);
      this.y += line_height;
    }
    this.ctx.textAlign = "left";
    this.y += to_px(gapAfter);
  }

  rule(before = 4, after = 12): void {
    this.y += to_px(before);
    this.ctx.fillStyle = ANSWER_SHEET_COLORS.line;
    this.ctx.fillRect(PAGE_MARGIN_PX, this.y, CONTENT_WIDTH_PX, LINE_WIDTH_PX);
    this.y += to_px(after);
  }

  /** One header row of labels over one row of values; the columns share the content width by their natural widths. */
  table(pairs: readonly (readonly [label: string, value: string])[]): void {
    const label_font = canvas_font(TABLE_TEXT_SIZE, ANSWER_SHEET_FONT_STACK, 600);
    const value_font = canvas_font(TABLE_TEXT_SIZE, ANSWER_SHEET_FONT_STACK, 400);
    const natural = pairs.map(([label, value]) => {
      this.ctx.font = label_font;
      const label_width = this.ctx.measureText(label).width;
      this.ctx.font = value_font;
      const value_width = this.ctx.measureText(value).width;
      return Math.max(label_width, value_width) + 2 * TABLE_CELL_MARGIN_PX;
    });
    const total = natural.reduce((sum, width) => sum + width, 0);

    this.ensure(3 * TABLE_HEADER_PX);
    const top = this.y;
    let left = PAGE_MARGIN_PX;
    let tallest = 0;
    pairs.forEach(([label, value], column) => {
      const width = (natural[column] / total) * CONTENT_WIDTH_PX;
      this.ctx.fillStyle = ANSWER_SHEET_COLORS.headBg;
      this.ctx.fillRect(left, top, width, TABLE_HEADER_PX);
      this.ctx.font = label_font;
      this.ctx.fillStyle = PAGE_BACKGROUND;
      this.ctx.fillText(label, left + TABLE_CELL_MARGIN_PX, top + TABLE_CELL_MARGIN_PX);

      this.ctx.font = value_font;
      const lines = this.wrap(value, width - 2 * TABLE_CELL_MARGIN_PX);
      const cell_top = top + TABLE_HEADER_PX;
      const cell_height = Math.max(TABLE_HEADER_PX, lines.length * TABLE_VALUE_LINE_PX + 2 * TABLE_CELL_MARGIN_PX);
      this.ctx.strokeStyle = ANSWER_SHEET_COLORS.line;
      this.ctx.lineWidth = LINE_WIDTH_PX;
      this.ctx.strokeRect(left, cell_top, width, cell_height);
      this.ctx.fillStyle = ANSWER_SHEET_COLORS.text;
      lines.forEach((line, index) => {
        this.ctx.fillText(
          line,
          left + TABLE_CELL_MARGIN_PX,
          cell_top + TABLE_CELL_MARGIN_PX + index * TABLE_VALUE_LINE_PX,
        );
      });
      tallest = Math.max(tallest, cell_height);
      left += width;
    });
    this.y = top + TABLE_HEADER_PX + tallest + to_px(20);
  }

  /** A framed text box; a long one continues on the next pages, each piece as tall as its lines. */
  box(text: string, { size, family, minHeight }: BoxOptions): void {
    const font = canvas_font(size, family, 400);
    const line_height = to_px(size * 1.6);
    this.ctx.font = font;
    const lines = this.wrap(text, CONTENT_WIDTH_PX - 2 * BOX_MARGIN_PX);
    let next = 0;
    let first = true;
    for (;;) {
      this.ensure(3 * line_height + 2 * BOX_MARGIN_PX);
      const room = Math.floor((CONTENT_BOTTOM_PX - this.y - 2 * BOX_MARGIN_PX) / line_height);
      const piece = lines.slice(next, next + Math.max(1, room));
      next += piece.length;
      const last = next >= lines.length;
      let height = piece.length * line_height + 2 * BOX_MARGIN_PX;
      if (first && last) height = Math.max(height, to_px(minHeight));

      this.ctx.fillStyle = ANSWER_SHEET_COLORS.boxBg;
      this.ctx.fillRect(PAGE_MARGIN_PX, this.y, CONTENT_WIDTH_PX, height);
      this.ctx.strokeStyle = ANSWER_SHEET_COLORS.line;
      this.ctx.lineWidth = LINE_WIDTH_PX;
      this.ctx.strokeRect(PAGE_MARGIN_PX, this.y, CONTENT_WIDTH_PX, height);
      this.ctx.font = font;
      this.ctx.fillStyle = ANSWER_SHEET_COLORS.text;
      piece.forEach((line, index) => {
        this.ctx.fillText(line, PAGE_MARGIN_PX + BOX_MARGIN_PX, this.y + BOX_MARGIN_PX + index * line_height);
      });
      this.y += height;
      if (last) break;
      this.newPage();
      first = false;
    }
    this.y += to_px(10);
  }

  /** Rows of signature lines, each with an optional title and subtitle above and a caption below. */
  signatures(items: readonly SignatureItem[], perRow = 3): void {
    const column_width = (CONTENT_WIDTH_PX - SIGNATURE_GAP_PX * (perRow - 1)) / perRow;
    for (let start = 0; start < items.length; start += perRow) {
      const row = items.slice(start, start + perRow);
      const row_height = to_px(row.some((item) => item.title) ? 62 : 44);
      this.ensure(row_height);
      const top = this.y;
      row.forEach((item, place) => {
        const left = PAGE_MARGIN_PX + place * (column_width + SIGNATURE_GAP_PX);
        let y = top;
        if (item.title) {
          this.ctx.font = canvas_font(11, ANSWER_SHEET_FONT_STACK, 600);
          this.ctx.fillStyle = ANSWER_SHEET_COLORS.text;
          this.ctx.fillText(item.title, left, y);
          if (item.subtitle) {
            this.ctx.font = canvas_font(9, ANSWER_SHEET_FONT_STACK);
            this.ctx.fillStyle = ANSWER_SHEET_COLORS.muted;
            this.ctx.fillText(item.subtitle, left, y + 28);
          }
          y += 36;
        }
        y += 52;
        this.ctx.fillStyle = ANSWER_SHEET_COLORS.muted;
        this.ctx.fillRect(left, y, column_width, LINE_WIDTH_PX);
        const has_value = item.value !== undefined && item.value !== "";
        this.ctx.font = canvas_font(9, ANSWER_SHEET_FONT_STACK);
        this.ctx.fillStyle = has_value ? ANSWER_SHEET_COLORS.text : ANSWER_SHEET_COLORS.muted;
        this.ctx.fillText(has_value ? `${item.caption}: ${item.value}` : item.caption, left, y + 8);
      });
      this.y = top + row_height;
    }
  }
}
