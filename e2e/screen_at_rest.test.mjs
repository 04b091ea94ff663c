// The typing screens at rest: with the clock running and no key pressed, nothing animates (an animation or a
// transition repaints the whole window every frame); the caret still blinks, by flipping once a second in the same
// change of the page as the clock's new second, so the two cost one painted frame.
import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { launch_app } from "./harness.mjs";
import { start_timed_practice } from "./candidate_session.mjs";
import { start_seeded_exam, wait_for_main_menu } from "./exam_actions.mjs";

/** What still animates on the page, as "name (element)" lines. */
const RUNNING_ANIMATIONS = `return document.getAnimations().filter((a) => a.playState === "running")
  .map((a) => (a.animationName ?? a.transitionProperty ?? "animation") + " (" + (a.effect?.target?.className ?? "") + ")")`;

const caret_dimmed = (driver) =>
  driver.executeScript("return document.querySelector('.passage-caret')?.hasAttribute('data-dim') ?? null");

const clock_text = (driver) =>
  driver.executeScript(
    "return [...document.querySelectorAll('span')].find((s) => /^\\d\\d:\\d\\d$/.test(s.textContent))?.textContent ?? null",
  );

// Watches the page until the caret has flipped three times; one entry per batch of changes the page made at once
// (one task: one painted frame), telling whether the batch flipped the caret and whether it moved the clock.
const CARET_FLIP_BATCHES = `
  const done = arguments[arguments.length - 1];
  const batches = [];
  const in_clock = (node) => /^\\d\\d:\\d\\d$/.test((node.nodeType === 3 ? node.parentElement : node)?.textContent ?? "");
  const observer = new MutationObserver((records) => {
    batches.push({
      caret: records.some((r) => r.attributeName === "data-dim"),
      clock: records.some((r) => r.type !== "attributes" && in_clock(r.target)),
    });
    if (batches.filter((b) => b.caret).length >= 3) {
      observer.disconnect();
      done(batches);
    }
  });
  observer.observe(document.body, {
    subtree: true, childList: true, characterData: true, attributes: true, attributeFilter: ["data-dim"],
  });`;

/** Waits for the clock to tick, then checks nothing runs and the caret goes dim and solid again. */
async function check_at_rest(driver, box) {
  await box.sendKeys("the");
  const shown = await clock_text(driver);
  assert.ok(shown, "the countdown is on the screen");
  await driver.wait(async () => (await clock_text(driver)) !== shown, 5000, "the clock never ticked");
  assert.deepEqual(await driver.executeScript(RUNNING_ANIMATIONS), []);
  await driver.wait(async () => (await caret_dimmed(driver)) === true, 5000, "the caret never dimmed");
  assert.deepEqual(await driver.executeScript(RUNNING_ANIMATIONS), []);
  await driver.wait(async () => (await caret_dimmed(driver)) === false, 5000, "the caret never came back");
  // A key shows the caret solid at once, even in the dimmed half.
  await driver.wait(async () => (await caret_dimmed(driver)) === true, 5000, "the caret never dimmed again");
  await box.sendKeys(" ");
  assert.equal(await caret_dimmed(driver), false);
  const batches = await driver.executeAsyncScript(CARET_FLIP_BATCHES);
  const alone = batches.filter((batch) => batch.caret && !batch.clock);
  assert.deepEqual(alone, [], "every flip of the caret comes with the clock's new second");
}

describe("typing screens at rest", () => {
  let app;
  before(async () => {
    app = await launch_app();
    await wait_for_main_menu(app.driver);
  });
  after(() => app?.close());

  it("the practice screen with a time limit runs no animation while the clock ticks, and its caret blinks", async () => {
    const { driver } = app;
    await check_at_rest(driver, await start_timed_practice(driver));
  });

  it("the exam screen runs no animation while the clock ticks, and its caret blinks", async () => {
    const { driver } = app;
    const { box } = await start_seeded_exam(driver, {
      papers: { English: "the quick brown fox jumps over the lazy dog" },
    });
    await check_at_rest(driver, box);
  });
});
