// The typing box's undo history, with real keys through the X server: undo and redo do nothing, and after a pause in
// typing the history WebKit keeps for every key is dropped with the text, caret, selection, scroll and focus exactly
// as they were, no edit seen by the screen, and typing going on as before.
import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { choose_option, find, path_is, press_button } from "./page_actions.mjs";
import { log_in_candidate, seed_candidate, sql } from "./candidate_session.mjs";
import { enter_exam, seed_exam, TYPING_AREA } from "./exam_actions.mjs";
import { sqlite } from "./sqlite_reader.mjs";
import { program_for_suite } from "./program_suite.mjs";
import { press_x_keys } from "./x_keys.mjs";

const PRACTICE_BOX = { css: "[data-slot=practice-typing-box]" };
// The drop waits for this many edits, then a pause.
const EDITS = 200;
const LINES = EDITS / 4;
const HINDI_WORDS = EDITS / 5;

/**
 * Watches the box from the page: its state at each key's release, the edits the screen hears after the last one,
 * and the writes of its value (through the element's own value property, which the drop uses).
 */
const WATCH = `
  const box = arguments[0];
  const own = Object.getOwnPropertyDescriptor(box, "value") ??
    Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, "value");
  const watch = (window.__undo_watch = { at_key: null, writes: 0, inputs: 0 });
  Object.defineProperty(box, "value", {
    configurable: true,
    get() { return own.get.call(this); },
    set(text) { watch.writes++; own.set.call(this, text); },
  });
  const state = () => ({ value: own.get.call(box), start: box.selectionStart, end: box.selectionEnd,
    direction: box.selectionDirection, top: box.scrollTop, focused: document.activeElement === box });
  window.__undo_state = state;
  document.addEventListener("keyup", () => { watch.at_key = state(); watch.writes = 0; watch.inputs = 0; }, true);
  document.addEventListener("input", () => watch.inputs++, true);`;

// The page's undo of the box, past the box's own refusal: what the history would still take back.
const UNDO_PAST_REFUSAL = `
  const pass = (event) => event.stopImmediatePropagation();
  window.addEventListener("beforeinput", pass, true);
  document.execCommand("undo");
  window.removeEventListener("beforeinput", pass, true);
  return arguments[0].value;`;

/** Waits for the box to hold `text`; a failure tells what it held. Two hundred keys take a while on a busy machine. */
async function wait_for_text_in(box, text, failure) {
  let held;
  await box
    .getDriver()
    .wait(async () => (held = await box.getAttribute("value")) === text, 30000)
    .catch(() => assert.fail(`${failure}: the box held ${JSON.stringify(held)}`));
}

async function open_exam(driver, { roll, language = "English", papers, keyboard }) {
  const exam = await seed_exam(driver, { roll, language, papers });
  if (keyboard) await sql(driver, "UPDATE test_master SET hindi_keyboard = $1 WHERE id = $2", [keyboard, exam.test_id]);
  await log_in_candidate(driver, exam.roll, exam.password);
  await enter_exam(driver, "Start test");
  return find(driver, TYPING_AREA, 10000);
}

async function open_practice(driver, { roll }) {
  await seed_candidate(driver, { roll, password: "1357", name: "Ravi Kumar" });
  await log_in_candidate(driver, roll, "1357");
  await press_button(driver, "Practice", path_is("/candidate/practice"));
  await choose_option(driver, { xpath: "//button[@role='combobox']" }, "5 minutes");
  await press_button(driver, "Start practice", null);
  return find(driver, PRACTICE_BOX, 10000);
}

const ENGLISH_PAPER = "the quick brown fox jumps over the lazy dog ".repeat(40).trim();
// Enough lines that the box scrolls, then the caret two lines up with a backward selection of two characters.
const english_lines = [...Array(LINES)].flatMap(() => ["t", "h", "e", "Return"]);
const english_caret = ["Up", "Up", "shift+Left", "shift+Left"];

const CASES = [
  {
    name: "the exam screen, English",
    open: (driver) => open_exam(driver, { roll: "601", papers: { English: ENGLISH_PAPER } }),
    keys: english_lines,
    typed: "the\n".repeat(LINES),
    caret: english_caret,
    more: ["ctrl+End", "d", "o", "g"],
    after: `${"the\n".repeat(LINES)}dog`,
    autosave: true,
  },
  {
    name: "the practice screen, English",
    open: (driver) => open_practice(driver, { roll: "602" }),
    keys: english_lines,
    typed: "the\n".repeat(LINES),
    caret: english_caret,
    more: ["ctrl+End", "d", "o", "g"],
    after: `${"the\n".repeat(LINES)}dog`,
  },
  {
    name: "the exam screen, Hindi on Inscript",
    // "भारत एक विशाल देश है।", stored legacy-encoded as every Hindi paper is.
    open: (driver) =>
      open_exam(driver, {
        roll: "603",
        language: "Hindi",
        papers: { Hindi: "Hkkjr ,d fo'kky ns'k gSA ".repeat(20).trim() },
        keyboard: "inscript",
      }),
    keys: [...Array(HINDI_WORDS)].flatMap(() => ["shift+y", "e", "j", "l", "space"]),
    typed: "भारत ".repeat(HINDI_WORDS),
    caret: [],
    more: ["shift+y", "e", "j", "l"],
    after: `${"भारत ".repeat(HINDI_WORDS)}भारत`,
    autosave: true,
  },
];

describe("the typing box's undo history", () => {
  const suite = program_for_suite("kesto-undo-history-");

  for (const entry of CASES) {
    it(`${entry.name}: undo does nothing, the history goes at a pause, and typing goes on`, async () => {
      const { driver } = suite.app;
      const box = await entry.open(driver);
      await box.click();
      await driver.executeScript(WATCH, box);
      // Redo and undo pressed straight after the keys, long before any pause (undo last, so nothing brings back what
      // it took); then the caret moved, in one burst.
      press_x_keys(...entry.keys, "ctrl+shift+z", "ctrl+y", "ctrl+z", ...entry.caret);
      await wait_for_text_in(box, entry.typed, "the keys never arrived");

      // The drop writes the box twice once the keys have stopped.
      await driver.wait(
        () => driver.executeScript("return window.__undo_watch.writes >= 2"),
        15000,
        "the box's history was never dropped",
      );
      const { at_key, inputs } = await driver.executeScript("return window.__undo_watch");
      const now = await driver.executeScript("return window.__undo_state()");
      assert.equal(at_key.value, entry.typed, "undo or redo changed the text");
      assert.deepEqual(now, at_key, "the drop changed the box");
      assert.equal(inputs, 0, "the screen heard an edit of the box");
      if (entry.caret.length > 0) {
        assert.ok(at_key.top > 0, "the box never scrolled");
        assert.equal(at_key.direction, "backward");
        assert.equal(at_key.end - at_key.start, 2);
      }
      assert.equal(await driver.executeScript(UNDO_PAST_REFUSAL, box), entry.typed, "the history was still there");

      press_x_keys(...entry.more);
      await wait_for_text_in(box, entry.after, "typing did not go on");
      if (entry.autosave) {
        await driver.wait(
          () =>
            sqlite(
              suite.database,
              "SELECT typed_text FROM exam_autosave WHERE session_id = (SELECT MAX(id) FROM exam_session)",
            ) === entry.after,
          20000,
          "the autosave never held the box's text",
        );
      }
    });
  }
});
