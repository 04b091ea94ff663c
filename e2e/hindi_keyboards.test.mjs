// Unicode Hindi typed on the program's own keyboards: key events in, Unicode text out, whatever the system's layout.
import assert from "node:assert/strict";
import { join } from "node:path";
import { describe, it } from "node:test";
import { Key } from "selenium-webdriver";
import { wait_for_text } from "./harness.mjs";
import { choose_option, find, go_in_page, gone, path_is, press_button, shown, wait_for_path } from "./page_actions.mjs";
import { log_in_candidate, seed_candidate, sql } from "./candidate_session.mjs";
import {
  close_completion_dialog,
  enter_exam,
  finish_early,
  save_completed_answer_sheet,
  seed_exam,
  typing_area,
  wait_for_main_menu,
} from "./exam_actions.mjs";
import { press_us_keys, wait_for_box_value } from "./key_typing.mjs";
import { render_pdf_page, save_screenshot } from "./pictures.mjs";
import { program_for_suite } from "./program_suite.mjs";
import { sqlite, sqlite_rows } from "./sqlite_reader.mjs";

// "भारत एक विशाल देश है। यहाँ अनेक भाषाएँ बोली जाती हैं।", stored legacy-encoded as every Hindi paper is.
const PAPER = "Hkkjr ,d fo'kky ns'k gSA ;gk¡ vusd Hkk\"kk,¡ cksyh tkrh gSaA";
const CHART = { css: "[data-testid=hindi-keyboard-chart]" };

/** The font list that draws the element holding `text`, once the Unicode font has loaded for it. */
async function unicode_font_of(driver, text) {
  return driver.wait(
    () =>
      driver.executeScript(
        `const holder = [...document.querySelectorAll("body *")].reverse()
           .find((element) => (element.value ?? element.textContent ?? "").includes(arguments[0]));
         return holder && document.fonts.check("36px 'Noto Sans Devanagari'", arguments[0])
           ? getComputedStyle(holder).fontFamily : null;`,
        text,
      ),
    15000,
    `nothing drew "${text}" in the Unicode font`,
  );
}

describe("Unicode Hindi keyboards in the program", () => {
  const suite = program_for_suite("kesto-keyboards-");

  it("sits a Remington (GAIL) exam: typed from key events, stored and scored in Unicode, printed as typed", async () => {
    const { driver } = suite.app;
    const { test_id } = await seed_exam(driver, {
      language: "Hindi",
      papers: { Hindi: PAPER },
      roll: "401",
      password: "2468",
    });
    await sql(
      driver,
      "UPDATE test_master SET hindi_keyboard = 'remington-gail', keyboard_chart_before_exam = 1 WHERE id = $1",
      [test_id],
    );
    await log_in_candidate(driver, "401", "2468");
    // The test allows the chart before the exam.
    await press_button(driver, "Show keyboard chart", shown(CHART));
    await save_screenshot(driver, "hindi-keyboard-chart-before-exam");

    await enter_exam(driver, "Start test");
    // The paper is shown converted, in the Unicode font; the chart is never shown during the exam.
    assert.match(await unicode_font_of(driver, "भारत एक विशाल"), /Noto Sans Devanagari/);
    assert.equal((await driver.findElements(CHART)).length, 0);
    assert.equal((await driver.findElements({ xpath: "//button[normalize-space()='Show keyboard chart']" })).length, 0);
    const area = await typing_area(driver);
    await area.click();
    // A wrong last key taken back with Backspace, as the typist would.
    await press_us_keys(driver, "Hkkjr ,d fo'kky ns'k gSAA\b");
    const typed = "भारत एक विशाल देश है।";
    await wait_for_box_value(driver, "textarea[aria-label='Typing area']", typed);
    assert.match(await unicode_font_of(driver, "विशाल देश"), /Noto Sans Devanagari/);
    await save_screenshot(driver, "hindi-remington-exam");

    await finish_early(driver);
    await close_completion_dialog(driver);
    await wait_for_path(driver, "/completed");
    const [result] = sqlite_rows(
      suite.database,
      "SELECT typed_text, total_characters, correct_characters, accuracy_percentage FROM result",
    );
    // Letters are aksharas: भा र त ␠ ए क ␠ वि शा ल ␠ दे श ␠ है ।
    assert.deepEqual(result, {
      typed_text: typed,
      total_characters: 16,
      correct_characters: 16,
      accuracy_percentage: 100,
    });
    const stored = JSON.parse(sqlite(suite.database, "SELECT evaluation_json FROM result_evaluation"));
    assert.ok(stored.passage_text.startsWith("भारत एक विशाल देश है। यहाँ"), stored.passage_text);
    assert.equal(stored.key_depressions, 16);

    const target = join(suite.scratch, "unicode answer.pdf");
    await save_completed_answer_sheet(driver, target);
    render_pdf_page(target, "hindi-unicode-answer-sheet");
  });

  it("practises a Hindi passage on Inscript, with the keyboard chart", async () => {
    const { driver } = suite.app;
    await go_in_page(driver, "/");
    await wait_for_main_menu(driver);
    await seed_candidate(driver, { roll: "402", password: "1357", name: "Asha Verma", language: "Hindi" });
    await log_in_candidate(driver, "402", "1357");
    await press_button(driver, "Practice", path_is("/candidate/practice"));
    await press_button(driver, "Hindi", null);
    await wait_for_text(driver, "Selected: महात्मा गांधी का प्रारंभिक जीवन");
    await choose_option(
      driver,
      { xpath: "//label[normalize-space()='Hindi keyboard']/following::button[@role='combobox'][1]" },
      "Inscript (Unicode)",
    );
    await press_button(driver, "Start practice", null);
    const box = await find(driver, { css: "[data-slot=practice-typing-box]" });
    await box.click();
    // म ह ा त ् म ा ␠ ग ा ं ध ी on the Inscript keys.
    await press_us_keys(driver, "cueldce iexOr");
    await wait_for_box_value(driver, "[data-slot=practice-typing-box]", "महात्मा गांधी");
    assert.match(await unicode_font_of(driver, "महात्मा गांधी"), /Noto Sans Devanagari/);
    // Alt with a letter is no key of the layout: it writes nothing, neither Latin nor Devanagari.
    await driver.actions().keyDown(Key.ALT).sendKeys("k").keyUp(Key.ALT).perform();
    await press_us_keys(driver, " ");
    await wait_for_box_value(driver, "[data-slot=practice-typing-box]", "महात्मा गांधी ");
    // The box's undo history holds the layout's writes: Ctrl+Z and Ctrl+Shift+Z take nothing back.
    await driver.actions().keyDown(Key.CONTROL).sendKeys("z").keyUp(Key.CONTROL).perform();
    await driver
      .actions()
      .keyDown(Key.CONTROL)
      .keyDown(Key.SHIFT)
      .sendKeys("z")
      .keyUp(Key.SHIFT)
      .keyUp(Key.CONTROL)
      .perform();
    await press_us_keys(driver, "c");
    await wait_for_box_value(driver, "[data-slot=practice-typing-box]", "महात्मा गांधी म");
    await press_button(driver, "Show keyboard chart", shown(CHART));
    await save_screenshot(driver, "hindi-inscript-practice");
    await press_button(driver, "Hide keyboard chart", gone(CHART));
  });
});
