// The harness's pictures of the window: a screen at rest draws no frame, and WebDriver's picture waits for one.
import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { launch_app } from "./harness.mjs";
import { wait_for_main_menu } from "./exam_actions.mjs";
import { take_screenshot } from "./pictures.mjs";

/** Width and height from a PNG's header. */
function png_size(base64) {
  const png = Buffer.from(base64, "base64");
  assert.equal(png.subarray(1, 4).toString(), "PNG");
  return [png.readUInt32BE(16), png.readUInt32BE(20)];
}

describe("pictures of the window", () => {
  let app;
  before(async () => {
    app = await launch_app();
    await wait_for_main_menu(app.driver);
  });
  after(() => app?.close());

  // Without the harness's frames, the first of these never came.
  it(
    "come from the main menu at rest, one after another, the window's size, and leave nothing behind",
    { timeout: 60000 },
    async () => {
      const { driver } = app;
      const [width, height] = await driver.executeScript("return [innerWidth, innerHeight]");
      const before_count = await driver.executeScript("return document.querySelectorAll('*').length");
      for (let picture = 0; picture < 3; picture++)
        assert.deepEqual(png_size(await take_screenshot(driver)), [width, height]);
      assert.equal(await driver.executeScript("return document.querySelectorAll('*').length"), before_count);
      assert.equal(await driver.executeScript("return typeof window.__stop_frames"), "undefined");
    },
  );
});
