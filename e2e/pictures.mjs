// Pictures of the screen and of saved PDFs, kept in build/e2e-screenshots for a person to look at.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";

export const SCREENSHOTS = join(import.meta.dirname, "..", "build", "e2e-screenshots");

// WebDriver's picture waits for the page's next frame, and a screen at rest draws none, so a picture taken there
// never came. While it is taken, one pixel is repainted every frame between two fully transparent colours: a frame
// comes, and nothing shown changes.
const KEEP_FRAMES_COMING = `
  const dot = document.createElement("div");
  dot.style.cssText = "position:fixed;left:0;top:0;width:1px;height:1px;pointer-events:none;background:rgba(0,0,0,0)";
  document.documentElement.append(dot);
  let flip = false;
  let frame = requestAnimationFrame(function step() {
    flip = !flip;
    dot.style.background = flip ? "rgba(255,255,255,0)" : "rgba(0,0,0,0)";
    frame = requestAnimationFrame(step);
  });
  window.__stop_frames = () => { cancelAnimationFrame(frame); dot.remove(); };`;

/** The window's picture as WebDriver takes it: PNG, base64. */
export async function take_screenshot(driver) {
  await driver.executeScript(KEEP_FRAMES_COMING);
  try {
    return await driver.takeScreenshot();
  } finally {
    await driver.executeScript("window.__stop_frames?.(); delete window.__stop_frames;");
  }
}

/** Saves the window's picture as <name>.png; returns its path. */
export async function save_screenshot(driver, name) {
  mkdirSync(SCREENSHOTS, { recursive: true });
  const file = join(SCREENSHOTS, `${name}.png`);
  writeFileSync(file, Buffer.from(await take_screenshot(driver), "base64"));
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
