// The test's conduct at a real typing box: each backspace mode against each way of going back, in practice under
// the candidate's test, with real key presses and clicks in the web view.
import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { Key } from "selenium-webdriver";
import { launch_app, wait_for_text } from "./harness.mjs";
import {
  field_value,
  find,
  go_in_page,
  press_button,
  press as press_control,
  shown,
  text_shown,
  wait_for_path,
} from "./page_actions.mjs";
import { log_in_candidate, seed_candidate, sql } from "./candidate_session.mjs";

const TYPING_BOX = { css: "[data-slot=practice-typing-box]" };
const TYPED = "alpha beta";

/** Keys to whatever has the focus: an element's own send-keys may first put the caret at the end of its text. */
const press = (driver, ...keys) =>
  driver
    .actions()
    .sendKeys(...keys)
    .perform();

// Each way ends with "Z" typed; the text the box then holds, per backspace mode.
const WAYS_BACK = [
  {
    way: "Backspace once",
    act: (box, driver) => press(driver, Key.BACK_SPACE),
    allowed: "alpha betZ",
    current_word: "alpha betZ",
    none: "alpha betaZ",
  },
  {
    way: "Backspace six times, across the space",
    act: (box, driver) => press(driver, ...Array(6).fill(Key.BACK_SPACE)),
    allowed: "alphZ",
    current_word: "alpha Z",
    none: "alpha betaZ",
  },
  {
    way: "two arrows left, then Delete",
    act: (box, driver) => press(driver, Key.ARROW_LEFT, Key.ARROW_LEFT, Key.DELETE),
    allowed: "alpha beZa",
    current_word: "alpha beZa",
    none: "alpha betaZ",
  },
  {
    way: "seven arrows left, then Backspace",
    act: (box, driver) => press(driver, ...Array(7).fill(Key.ARROW_LEFT), Key.BACK_SPACE),
    allowed: "alZha beta",
    current_word: "alpha Zbeta",
    none: "alpha betaZ",
  },
  {
    way: "Home, then Delete",
    act: (box, driver) => press(driver, Key.HOME, Key.DELETE),
    allowed: "Zlpha beta",
    current_word: "alpha Zeta",
    none: "alpha betaZ",
  },
  {
    way: "a click before the first letter",
    act: async (box, driver) => {
      const { width, height } = await box.getRect();
      await driver
        .actions()
        .move({ origin: box, x: Math.round(-width / 2) + 3, y: Math.round(-height / 2) + 3 })
        .click()
        .perform();
    },
    allowed: "Zalpha beta",
    current_word: "alpha betaZ",
    none: "alpha betaZ",
  },
  {
    way: "a selection with Shift and seven arrows, typed over",
    act: (box, driver) =>
      driver
        .actions()
        .keyDown(Key.SHIFT)
        .sendKeys(...Array(7).fill(Key.ARROW_LEFT))
        .keyUp(Key.SHIFT)
        .perform(),
    allowed: "alpZ",
    current_word: "alpha Z",
    none: "alpha betaZ",
  },
  {
    way: "select all, typed over",
    act: (box, driver) => driver.actions().keyDown(Key.CONTROL).sendKeys("a").keyUp(Key.CONTROL).perform(),
    allowed: "Z",
    current_word: "alpha betaZ",
    none: "alpha betaZ",
  },
];

describe("exam conduct in the typing box", () => {
  let app;
  let test_id;
  before(async () => {
    app = await launch_app();
    await wait_for_text(app.driver, "Typing test and practice");
    const candidate_id = await seed_candidate(app.driver, { roll: "031", password: "4321", name: "Kavya Rao" });
    [{ test_id }] = await app.driver.executeAsyncScript(
      `const [id, done] = arguments;
       window.__KESTO_HOST__.invoke("plugin:sql|select", { db: "sqlite:typingtest.db",
         query: "SELECT test_id FROM candidate_exam WHERE candidate_id = $1", values: [id] }).then(done);`,
      candidate_id,
    );
    await log_in_candidate(app.driver, "031", "4321");
  });
  after(() => app?.close());

  /** Sets the test's conduct and opens a practice attempt, which reads it. */
  async function practise_under(columns, passage_title = null) {
    const { driver } = app;
    const names = Object.keys(columns);
    await sql(
      driver,
      `UPDATE test_master SET ${names.map((name, i) => `${name} = $${i + 1}`).join(", ")} WHERE id = $${names.length + 1}`,
      [...Object.values(columns), test_id],
    );
    await go_in_page(driver, "/candidate");
    await wait_for_path(driver, "/candidate");
    await go_in_page(driver, "/candidate/practice");
    if (passage_title) {
      await press_control(
        driver,
        { xpath: `//*[normalize-space()='${passage_title}']` },
        text_shown(`Selected: ${passage_title}`),
      );
    }
    await press_button(driver, "Start practice", shown(TYPING_BOX));
    return find(driver, TYPING_BOX);
  }

  for (const mode of ["allowed", "current_word", "none"]) {
    it(`backspace "${mode}" against every way of going back`, async () => {
      const { driver } = app;
      let box = await practise_under({ backspace_mode: mode, lock_after_last_word: 0, colour_mistakes: 1 });
      const outcomes = {};
      for (const way of WAYS_BACK) {
        await press_button(driver, "Restart", async (d) => (await field_value(d, TYPING_BOX)) === "");
        box = await find(driver, TYPING_BOX);
        await box.sendKeys(TYPED);
        await way.act(box, driver);
        await press(driver, "Z");
        outcomes[way.way] = await box.getAttribute("value");
      }
      assert.deepEqual(outcomes, Object.fromEntries(WAYS_BACK.map((way) => [way.way, way[mode]])));
      if (mode !== "allowed") await wait_for_text(driver, "Your test's rules: Backspace");
    });
  }

  it("blind typing colours nothing; the lock refuses the space and more words after the passage's last word", async () => {
    const { driver } = app;
    await sql(
      driver,
      "INSERT INTO practice_master (title, language, content, difficulty_level) VALUES ($1, 'English', $2, 'Easy')",
      ["Conduct check", "alpha beta gamma delta epsilon"],
    );
    const box = await practise_under(
      { backspace_mode: "allowed", lock_after_last_word: 1, colour_mistakes: 0 },
      "Conduct check",
    );
    // Five words, every one wrong and short, so the attempt does not end by length.
    await box.sendKeys("x b g d e");
    // No space, line break or sixth word is taken; the last word itself may still be typed on.
    await press(driver, " ", Key.ENTER, " six");
    assert.equal(await box.getAttribute("value"), "x b g d esix");
    const colours = await driver.executeScript(
      "return document.querySelectorAll('[data-word-index] .text-green-600, [data-word-index] .text-red-600, " +
        "[data-word-index] .line-through').length",
    );
    assert.equal(colours, 0);
    await wait_for_text(
      driver,
      "Your test's rules: Mistakes are not coloured until the end; typing stops after the last word",
    );
  });
});
