// The press every end-to-end test relies on, against the ways a real screen moves under a click.
import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { launch_app, wait_for_text } from "./harness.mjs";
import { press } from "./page_actions.mjs";

// Each case draws a control with an id of "target" in the program's window and a way the screen gets in the way.
// Pressing it counts in window.__presses; the effect waited for is one counted press.
const CASES = [
  {
    name: "a control redrawn between the button going down and up",
    setup: `const make = () => {
        const b = document.createElement("button");
        b.id = "target"; b.textContent = "Press";
        b.addEventListener("click", () => window.__presses++);
        return b;
      };
      const first = make();
      first.addEventListener("mousedown", () => first.replaceWith(make()), { once: true });
      return first;`,
  },
  {
    name: "a control under a fading overlay",
    setup: `const b = document.createElement("button");
      b.id = "target"; b.textContent = "Press";
      b.addEventListener("click", () => window.__presses++);
      const overlay = document.createElement("div");
      overlay.style.cssText = "position:fixed;inset:0;background:rgba(0,0,0,0.3);z-index:10";
      document.body.append(overlay);
      setTimeout(() => overlay.remove(), 400);
      return b;`,
  },
  {
    name: "a control that is disabled while its screen loads",
    setup: `const b = document.createElement("button");
      b.id = "target"; b.textContent = "Press"; b.disabled = true;
      b.addEventListener("click", () => window.__presses++);
      setTimeout(() => (b.disabled = false), 400);
      return b;`,
  },
  {
    name: "a control that slides into place",
    setup: `const b = document.createElement("button");
      b.id = "target"; b.textContent = "Press";
      b.style.cssText = "position:relative;transition:left 300ms linear;left:0";
      b.addEventListener("click", () => window.__presses++);
      requestAnimationFrame(() => requestAnimationFrame(() => (b.style.left = "300px")));
      return b;`,
  },
];

describe("pressing a control", () => {
  let app;
  before(async () => {
    app = await launch_app();
    await wait_for_text(app.driver, "Typing test and practice");
  });
  after(() => app?.close());

  for (const { name, setup } of CASES) {
    it(`presses ${name} once`, async () => {
      const { driver } = app;
      await driver.executeScript(
        `document.getElementById("target-box")?.remove();
         window.__presses = 0;
         const box = document.createElement("div");
         box.id = "target-box";
         box.style.cssText = "position:fixed;top:40px;left:40px;z-index:5;background:white;padding:8px";
         box.append((() => { ${setup} })());
         document.body.append(box);`,
      );
      await press(driver, { id: "target" }, async (d) => (await d.executeScript("return window.__presses")) === 1);
      assert.equal(await driver.executeScript("return window.__presses"), 1);
    });
  }
});
