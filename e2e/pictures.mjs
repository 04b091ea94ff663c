// Pictures of the screen and of saved PDFs, kept in build/e2e-screenshots for a person to look at.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";

export const SCREENSHOTS = join(import.meta.dirname, "..", "build", "e2e-screenshots");

/** Saves the window's picture as <name>.png; returns its path. */
export async function save_screenshot(driver, name) {
  mkdirSync(SCREENSHOTS, { recursive: true });
  const file = join(SCREENSHOTS, `${name}.png`);
  writeFileSync(file, Buffer.from(await driver.takeScreenshot(), "base64"));
  return file;
}

/** Renders the PDF's first page with pdftoppm as <name>.png, after checking it has `pages` pages; returns its path. */
export function render_pdf_page(file, name, { pages = 1 } = {}) {
  assert.match(execFileSync("pdfinfo", [file]).toString(), new RegExp(`Pages:\\s+${pages}\\n`));
  mkdirSync(SCREENSHOTS, { recursive: true });
  const stem = join(SCREENSHOTS, name);
  execFileSync("pdftoppm", ["-r", "110", "-png", "-f", "1", "-l", "1", "-singlefile", file, stem]);
  return `${stem}.png`;
}
