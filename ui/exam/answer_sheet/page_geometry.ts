/** Canvas pixels per design unit (1/96 inch on the printed page). */
export const PAGE_SCALE = 2;

export function to_px(design_units: number): number {
  return design_units * PAGE_SCALE;
}

// A4 at 96 design units per inch.
export const PAGE_WIDTH_PX = to_px(794);
export const PAGE_HEIGHT_PX = to_px(1123);
export const PAGE_MARGIN_PX = to_px(48);
export const CONTENT_WIDTH_PX = PAGE_WIDTH_PX - 2 * PAGE_MARGIN_PX;
export const CONTENT_BOTTOM_PX = PAGE_HEIGHT_PX - PAGE_MARGIN_PX;

/** The face of every label and particular, Latin and Devanagari alike. */
export const ANSWER_SHEET_FONT_STACK = "'Noto Sans Devanagari', 'Nirmala UI', Mangal, sans-serif";

/** The typed answer of an English candidate. */
export const ANSWER_SHEET_MONOSPACE_STACK = "'Courier New', monospace";

export const ANSWER_SHEET_COLORS = {
  text: "#1e293b",
  muted: "#64748b",
  soft: "#475569",
  faint: "#94a3b8",
  line: "#cbd5e1",
  boxBg: "#f8fafc",
  headBg: "#1e293b",
} as const;

export const PAGE_BACKGROUND = "#ffffff";

export type AnswerSheetColor = keyof typeof ANSWER_SHEET_COLORS;

/** The canvas font text for a size in design units: "600 24px <family>" for size 12 in weight 600. */
export function canvas_font(size: number, family: string, weight = 400): string {
  return `${weight} ${to_px(size)}px ${family}`;
}
