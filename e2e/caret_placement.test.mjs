// The passage's caret bar sits over the caret character after real keys, a mistake among them, and keeps the
// caret's line in view once typing runs past the window's first lines: the bar is placed by the frame that lays the
// key's change out, so it must land on the new character, not the one before it.
import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { launch_app } from "./harness.mjs";
import { start_timed_practice } from "./candidate_session.mjs";
import { start_seeded_exam, wait_for_main_menu } from "./exam_actions.mjs";
import { save_screenshot } from "./pictures.mjs";
import { press_x_keys } from "./x_keys.mjs";

const key_names = (text) => [...text].map((character) => (character === " " ? "space" : character));

/** Where the bar stands against the caret character, and whether the character's line shows in the window. */
const CARET_STATE = `const view = document.querySelector(".passage-window");
  const bar = view.querySelector(".passage-caret");
  const character = view.querySelector("[data-caret]");
  if (!bar || !character) return null;
  const b = bar.getBoundingClientRect(), c = character.getBoundingClientRect(), w = view.getBoundingClientRect();
  return { text: character.textContent, left: b.left - (c.left - 2), top: b.top - c.top,
    width: b.width - (c.width + 2), height: b.height - c.height,
    shown: c.top >= w.top && c.bottom <= w.bottom,
    line: Math.floor((c.top + c.height / 2 - w.top) / parseFloat(getComputedStyle(view.firstElementChild).lineHeight)) };`;

/**
 * Waits until the bar covers the character the caret is on, which must be `expected`, on a line `lines` allows (the
 * window's smooth scroll takes a moment); returns the last state.
 */
async function wait_for_bar_on(driver, expected, when, lines = () => true) {
  let state = null;
  await driver
    .wait(async () => {
      state = await driver.executeScript(CARET_STATE);
      return (
        state !== null &&
        state.text === expected &&
        state.shown &&
        lines(state.line) &&
        [state.left, state.top, state.width, state.height].every((offset) => Math.abs(offset) < 0.5)
      );
    }, 10000)
    .catch(() => assert.fail(`${when}: the bar is not over "${expected}": ${JSON.stringify(state)}`));
  return state;
}

/**
 * At each of the lab's window sizes the passage wraps anew and the bar follows the character (no key placing it);
 * the screen is kept as `name`-WxH.png to be looked at.
 */
async function check_sizes(driver, expected, name) {
  for (const [width, height] of [
    [1280, 800],
    [1024, 700],
  ]) {
    await driver.manage().window().setRect({ width, height });
    await driver.wait(
      async () => (await driver.executeScript("return [innerWidth, innerHeight]")).join("x") === `${width}x${height}`,
      10000,
      `the window never became ${width}x${height}`,
    );
    await wait_for_bar_on(driver, expected, `at ${width}x${height}`);
    await save_screenshot(driver, `${name}-${width}x${height}`);
  }
}

const PASSAGE = Array.from(
  { length: 90 },
  (_, i) => ["quick", "brown", "fox", "jumps", "over", "lazy", "dog"][i % 7],
).join(" ");

describe("the passage's caret bar", () => {
  let app;
  before(async () => {
    app = await launch_app();
    await wait_for_main_menu(app.driver);
  });
  after(() => app?.close());

  it("follows real keys on the exam screen, over a mistake and down the lines", async () => {
    const { driver } = app;
    const { box } = await start_seeded_exam(driver, { papers: { English: PASSAGE } });
    await wait_for_bar_on(driver, "q", "before any key");
    // "brovn": a wrong letter; the caret goes on within the next word.
    press_x_keys(...key_names("quick brovn f"));
    await driver.wait(async () => (await box.getAttribute("value")) === "quick brovn f", 10000, "keys lost");
    await wait_for_bar_on(driver, "o", "after a mistake");
    await check_sizes(driver, "o", "caret-placement-exam");
    // Enough words that the caret's line passes the middle of the five-line window and the window scrolls.
    const more = PASSAGE.slice("quick brown f".length, 332);
    press_x_keys(...key_names(more));
    await driver.wait(async () => (await box.getAttribute("value")).length === 332, 20000, "keys lost");
    // The caret's line is kept in the middle of the five.
    await wait_for_bar_on(driver, PASSAGE[332], "down the lines", (line) => line === 2);
  });

  it("follows real keys on the practice screen", async () => {
    const { driver } = app;
    const box = await start_timed_practice(driver);
    const passage = await driver.executeScript(
      `return [...document.querySelectorAll(".passage-window [data-word-index]")].slice(0, 3)
         .map((word) => word.textContent).join(" ");`,
    );
    // The first two words with the second one's first letter wrong.
    const typed = `${passage.split(" ")[0]} x`;
    press_x_keys(...key_names(typed));
    await driver.wait(async () => (await box.getAttribute("value")) === typed, 10000, "keys lost");
    await wait_for_bar_on(driver, passage.split(" ")[1][1], "after a mistake");
    await check_sizes(driver, passage.split(" ")[1][1], "caret-placement-practice");
  });
});
