// Hindi in the legacy keyboard encoding reads as Devanagari on a machine without the legacy fonts: the program
// draws it with its own font, and takes Unicode Devanagari paper files by converting them.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { before, describe, it } from "node:test";
import { wait_for_text } from "./harness.mjs";
import {
  choose_option,
  find,
  go_in_page,
  path_is,
  press,
  press_button,
  shown,
  sign_in_admin,
  wait_for_path,
} from "./page_actions.mjs";
import { log_in_candidate, seed_candidate } from "./candidate_session.mjs";
import {
  close_completion_dialog,
  enter_exam,
  finish_early,
  save_completed_answer_sheet,
  seed_exam,
  typing_area,
  wait_for_main_menu,
} from "./exam_actions.mjs";
import { render_pdf_page, save_screenshot } from "./pictures.mjs";
import { program_for_suite } from "./program_suite.mjs";
import { sqlite, sqlite_rows } from "./sqlite_reader.mjs";

const OWN_FONT = "Kesto Hindi Legacy";
// "भारत एक विशाल देश है। यहाँ अनेक भाषाएँ बोली जाती हैं। राष्ट्रीय एकता और अद्भुत संस्कृति।"
const PAPER = "Hkkjr ,d fo'kky ns'k gSA ;gk¡ vusd Hkk\"kk,¡ cksyh tkrh gSaA jk\"Vªh; ,drk vkSj vn~Hkqr laL—frA";

/**
 * Waits until the page's own legacy font has been loaded for drawing (faces load only when text uses them) and
 * returns how the element that draws `text` names its fonts.
 */
async function wait_for_own_font(driver, text) {
  return driver.wait(
    () =>
      driver.executeScript(
        `const [family, text] = arguments;
         const loaded = [...document.fonts].some((face) => face.family.replaceAll('"', "") === family
           && face.status === "loaded") && document.fonts.check("36px '" + family + "'", "dk");
         const holder = [...document.querySelectorAll("body *")].reverse()
           .find((element) => (element.value ?? element.textContent ?? "").includes(text));
         return loaded && holder ? getComputedStyle(holder).fontFamily : null;`,
        OWN_FONT,
        text,
      ),
    15000,
    `the legacy Hindi font never drew "${text}"`,
  );
}

describe("legacy Hindi without the legacy fonts", () => {
  before(() => {
    // The point of these tests: nothing on this machine draws the legacy encoding but the program's own font.
    assert.doesNotMatch(execFileSync("fc-list").toString(), /kruti|devlys/i);
  });
  const suite = program_for_suite("kesto-hindi-");

  it("draws a built-in Hindi practice passage in Devanagari with the program's own font", async () => {
    const { driver } = suite.app;
    await seed_candidate(driver, { roll: "301", password: "1357", name: "Asha Verma", language: "Hindi" });
    await log_in_candidate(driver, "301", "1357");
    await press_button(driver, "Practice", path_is("/candidate/practice"));
    await press_button(driver, "Hindi", null);
    // Easy passages come first, by title: this one is the first Hindi passage.
    await wait_for_text(driver, "Selected: महात्मा गांधी का प्रारंभिक जीवन");
    await press_button(driver, "Start practice", null);
    const family = await wait_for_own_font(driver, "egkRek xka/kh");
    assert.match(family, new RegExp(`'Devlys 010', 'Kruti Dev 010', "?${OWN_FONT}"?`.replaceAll("'", "[\"']")));
    await (await find(driver, { css: "[data-slot=practice-typing-box]" })).sendKeys("egkRek xka/kh dk");
    await save_screenshot(driver, "hindi-practice");
  });

  it("draws a Hindi exam paper and the typed answer in Devanagari, on screen and in the answer sheet", async () => {
    const { driver } = suite.app;
    await go_in_page(driver, "/");
    await wait_for_main_menu(driver);
    await seed_exam(driver, { language: "Hindi", papers: { Hindi: PAPER }, roll: "302", password: "2468" });
    await log_in_candidate(driver, "302", "2468");
    await enter_exam(driver, "Start test");
    const family = await wait_for_own_font(driver, "Hkkjr ,d");
    assert.ok(family.includes(OWN_FONT), family);
    await (await typing_area(driver)).sendKeys("Hkkjr ,d fo'kky ns'k gSA");
    await save_screenshot(driver, "hindi-exam");

    await finish_early(driver);
    await close_completion_dialog(driver);
    await wait_for_path(driver, "/completed");
    await wait_for_own_font(driver, "fo'kky");
    await save_screenshot(driver, "hindi-completed");

    const target = join(suite.scratch, "hindi answer.pdf");
    await save_completed_answer_sheet(driver, target);
    render_pdf_page(target, "hindi-answer-sheet");
  });

  it("converts a Unicode Devanagari paper file to the legacy encoding and stores that", async () => {
    const { driver } = suite.app;
    await go_in_page(driver, "/");
    await wait_for_main_menu(driver);
    await sign_in_admin(driver);
    await go_in_page(driver, "/question-paper");
    await choose_option(driver, { xpath: "//button[@role='combobox']" }, "Hindi");
    await wait_for_text(driver, "Hindi: upload Devlys 010 encoded .txt files.");

    // UTF-16 with its byte-order mark, as Windows Notepad writes "Unicode".
    const file = join(suite.scratch, "Unicode Set.txt");
    const unicode = "भारत एक विशाल देश है।\r\nधर्म और कर्म।";
    writeFileSync(file, Buffer.concat([Buffer.from([0xff, 0xfe]), Buffer.from(unicode, "utf16le")]));
    await (await find(driver, { css: "input[type=file]" })).sendKeys(file);
    await wait_for_text(driver, "Converted from Unicode Devanagari.");
    const legacy = "Hkkjr ,d fo'kky ns'k gSA\n/keZ vkSj deZA";
    await driver.wait(
      async () =>
        (await driver.executeScript("return document.querySelector('[data-testid=paper-preview]')?.textContent")) ===
        legacy,
      10000,
      "the preview never showed the converted text",
    );
    await wait_for_own_font(driver, "/keZ vkSj");
    await save_screenshot(driver, "hindi-paper-preview");
    await press_button(driver, "Save Paper", null);
    await driver.wait(
      async () =>
        sqlite(suite.database, "SELECT count(*) FROM question_paper WHERE paper_name = 'Unicode Set'") === "1",
      10000,
      "the converted paper was never stored",
    );
    assert.deepEqual(
      sqlite_rows(suite.database, "SELECT language, content FROM question_paper WHERE paper_name = 'Unicode Set'"),
      [{ language: "Hindi", content: legacy }],
    );

    // A file that mixes Latin words into the Devanagari is refused whole: nothing is stored.
    const mixed = join(suite.scratch, "mixed.txt");
    writeFileSync(mixed, "भारत India");
    await (await find(driver, { css: "input[type=file]" })).sendKeys(mixed);
    await wait_for_text(driver, 'Cannot convert the character "I" (U+0049) at position 6.');
    assert.equal(sqlite(suite.database, "SELECT count(*) FROM question_paper WHERE paper_name = 'mixed'"), "0");

    // A 5 MB Unicode file is refused with a message at once; the screen stays usable and nothing is stored.
    const big = join(suite.scratch, "big.txt");
    writeFileSync(big, "भारत एक विशाल देश है। ".repeat(Math.ceil((5 * 1024 * 1024) / 56)));
    await (await find(driver, { css: "input[type=file]" })).sendKeys(big);
    await wait_for_text(driver, "The selected file is too large for a paper");
    assert.equal(sqlite(suite.database, "SELECT count(*) FROM question_paper WHERE paper_name = 'big'"), "0");
    await press(
      driver,
      { xpath: "//button[@role='combobox']" },
      shown({ xpath: "//*[@role='option'][normalize-space()='English']" }),
    );
  });
});
