// The typing box's own caret at rest: shown, and never flipped (a flip paints a frame of the window), after keys
// typed through the X server and after the next key, while the screen's clock ticks. Read from the X screen, as a
// person sees it.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { resolve } from "node:path";
import { after, before, describe, it } from "node:test";
import { launch_app } from "./harness.mjs";
import { start_timed_practice } from "./candidate_session.mjs";
import { start_seeded_exam, wait_for_main_menu } from "./exam_actions.mjs";
import { press_x_keys } from "./x_keys.mjs";

const PIXELS = resolve(import.meta.dirname, "screen_pixels.py");
// Past a whole blink cycle of GTK's default caret (1.2 s), so a caret that blinks is seen flipping.
const SAMPLES = 8;
const SAMPLE_GAP_MS = 250;

const xdotool = (...args) => execFileSync("xdotool", args).toString().trim();

/** The text area inside the box's border and padding, on the X screen. */
async function box_inside(driver, box) {
  const window = xdotool("search", "--name", "^Kesto Typing Tool$").split("\n")[0];
  const origin = Object.fromEntries(
    xdotool("getwindowgeometry", "--shell", window)
      .split("\n")
      .map((line) => line.split("="))
      .map(([key, value]) => [key, Number(value)]),
  );
  const rect = await driver.executeScript(
    `const box = arguments[0], r = box.getBoundingClientRect(), s = getComputedStyle(box);
     const left = parseFloat(s.borderLeftWidth) + parseFloat(s.paddingLeft);
     const top = parseFloat(s.borderTopWidth) + parseFloat(s.paddingTop);
     return { x: Math.ceil(r.left + left), y: Math.ceil(r.top + top),
              width: Math.floor(box.clientWidth - 2 * parseFloat(s.paddingLeft)) - 2,
              height: Math.min(Math.floor(box.clientHeight - 2 * parseFloat(s.paddingTop)) - 2, 120) };`,
    box,
  );
  return { x: origin.X + rect.x, y: origin.Y + rect.y, width: rect.width, height: rect.height };
}

function read_screen({ x, y, width, height }, count, gap_ms) {
  const samples = JSON.parse(
    execFileSync("/usr/bin/python3", [PIXELS, x, y, width, height, count, gap_ms].map(String), {
      maxBuffer: 256 * 1024 * 1024,
    }).toString(),
  );
  return samples.map((sample) => Buffer.from(sample, "base64"));
}

/** The bounding box of the pixels that differ between two pictures of `area`; null when none do. */
function difference(area, first, second) {
  let box = null;
  for (let row = 0; row < area.height; row++) {
    for (let column = 0; column < area.width; column++) {
      const at = (row * area.width + column) * 3;
      if (first[at] === second[at] && first[at + 1] === second[at + 1] && first[at + 2] === second[at + 2]) continue;
      box ??= { left: column, right: column, top: row, bottom: row };
      box.left = Math.min(box.left, column);
      box.right = Math.max(box.right, column);
      box.top = Math.min(box.top, row);
      box.bottom = Math.max(box.bottom, row);
    }
  }
  return box && { ...box, width: box.right - box.left + 1, height: box.bottom - box.top + 1 };
}

/**
 * Checks the box's caret is shown and steady: the pictures over more than a blink cycle are all the same, and
 * taking the focus away removes just a thin upright bar from them.
 */
async function check_caret_shown_and_steady(driver, box, when) {
  const area = await box_inside(driver, box);
  const pictures = read_screen(area, SAMPLES, SAMPLE_GAP_MS);
  pictures.forEach((picture, i) =>
    assert.equal(difference(area, pictures[0], picture), null, `${when}: the box changed in picture ${i + 1}`),
  );
  await driver.executeScript("arguments[0].blur()", box);
  const [without_focus] = read_screen(area, 1, 0);
  await driver.executeScript(
    "const box = arguments[0]; box.focus(); box.setSelectionRange(box.value.length, box.value.length);",
    box,
  );
  const caret = difference(area, pictures[0], without_focus);
  assert.ok(caret, `${when}: no caret in the box`);
  assert.ok(caret.width <= 3 && caret.height >= 10, `${when}: not a caret bar: ${JSON.stringify(caret)}`);
}

async function type_and_check(driver, box) {
  press_x_keys("t", "h", "e");
  await driver.wait(async () => (await box.getAttribute("value")) === "the", 10000, "the keys never arrived");
  await check_caret_shown_and_steady(driver, box, "after the first keys");
  press_x_keys("space", "q");
  await driver.wait(async () => (await box.getAttribute("value")) === "the q", 10000, "the next keys never arrived");
  await check_caret_shown_and_steady(driver, box, "after the next key");
}

describe("the typing box's caret at rest", () => {
  let app;
  before(async () => {
    app = await launch_app();
    await wait_for_main_menu(app.driver);
  });
  after(() => app?.close());

  it("is shown and still on the practice screen while the clock ticks", async () => {
    const { driver } = app;
    await type_and_check(driver, await start_timed_practice(driver));
  });
  it("is shown and still on the exam screen while the clock ticks", async () => {
    const { driver } = app;
    const { box } = await start_seeded_exam(driver, {
      papers: { English: "the quick brown fox jumps over the lazy dog" },
    });
    await type_and_check(driver, box);
  });
});
