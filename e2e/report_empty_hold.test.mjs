// An empty report opened again gives its table no held height while it loads: its "Loading…" line stands as tall as
// the message that follows, and dropping a hold would repaint the table's whole box for nothing. A report with rows
// still holds (e2e/report_held_height.test.mjs). Nothing on the screen moves while it loads: a spinning Refresh icon
// repainted part of the window every frame.
import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { launch_app, wait_for_text } from "./harness.mjs";
import { go_in_page, sign_in_admin } from "./page_actions.mjs";

const CASES = [
  { tab: "exam results", path: "/reports", empty: "No exams have been completed yet." },
  { tab: "practice history", path: "/reports?tab=practice", empty: "No practice sessions yet." },
];

// Each frame while the report is shown: its table's message, the least height its box is given and what runs an
// animation (a transition is left out: one runs under the pointer, wherever it was left). The bridge's
// answers come two frames late, so the "Loading…" line is drawn however quick the database is.
const SAMPLE_FRAMES = `window.__frames = [];
  const until = arguments[0];
  const host = window.__KESTO_HOST__;
  const invoke = (window.__invoke ??= host.invoke.bind(host));
  const frame = () => new Promise((resolve) => requestAnimationFrame(resolve));
  host.invoke = async (...call) => { const answer = await invoke(...call); await frame(); await frame(); return answer; };
  const sample = () => {
    const box = document.querySelector("[data-slot='table-container']")?.parentElement;
    if (location.pathname === "/reports" && box)
      window.__frames.push({ message: box.querySelector("tbody td")?.textContent ?? null, least: box.style.minHeight,
        moving: document.getAnimations().filter((motion) => motion.playState === "running" && !(motion instanceof CSSTransition))
          .map((motion) => motion.effect?.target?.outerHTML.slice(0, 80)) });
    if (!window.__frames.some((frame) => frame.message === until)) requestAnimationFrame(sample);
    else host.invoke = invoke;
  };
  requestAnimationFrame(sample);`;

describe("an empty report opened again", () => {
  let app;

  before(async () => {
    app = await launch_app();
    await wait_for_text(app.driver, "Typing test and practice", 20000);
    await sign_in_admin(app.driver);
  });
  after(async () => {
    await app?.close();
  });

  for (const { tab, path, empty } of CASES)
    it(`holds no height for its ${tab} and moves nothing while it loads`, async () => {
      const { driver } = app;
      await go_in_page(driver, path);
      await wait_for_text(driver, empty, 15000);
      await go_in_page(driver, "/admin");
      await wait_for_text(driver, "Reports");
      await driver.executeScript(SAMPLE_FRAMES, empty);
      await go_in_page(driver, path);
      await driver.wait(
        async () => (await driver.executeScript("return window.__frames.at(-1)?.message")) === empty,
        15000,
        `"${empty}" was never drawn`,
      );
      const frames = await driver.executeScript("return window.__frames");
      assert.ok(
        frames.some((frame) => frame.message === "Loading…"),
        `no frame showed the "Loading…" line: ${JSON.stringify(frames)}`,
      );
      assert.deepEqual(
        frames.filter((frame) => frame.least !== ""),
        [],
        `the table's box was held while it loaded: ${JSON.stringify(frames)}`,
      );
      assert.deepEqual(
        frames.filter((frame) => frame.message === "Loading…" && frame.moving.length > 0),
        [],
        "something moved on the screen while it loaded",
      );
    });
});
