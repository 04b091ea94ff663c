import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, it } from "node:test";
import { launch_app, wait_for_text } from "./harness.mjs";
import { choose_option, field_value, find, path_is, press, press_button, text_shown } from "./page_actions.mjs";
import { log_in_candidate, seed_candidate } from "./candidate_session.mjs";
import { sqlite_rows } from "./sqlite_reader.mjs";

const IN_DIALOG = "//*[@role='dialog']";
const TYPING_BOX = { css: "[data-slot=practice-typing-box]" };
const TITLE_FIELD = { css: "input[placeholder='e.g. Office letter 1']" };
/** Real key presses to the program's window, so the clipboard keys reach its text editing as a person's would. */
function press_keys(...keys) {
  const window_id = execFileSync("xdotool", ["search", "--name", "Kesto Typing Tool"]).toString().trim().split("\n")[0];
  // No window manager runs under Xvfb: the window gets the keyboard focus from us.
  execFileSync("xdotool", ["windowfocus", "--sync", window_id]);
  for (const key of keys) execFileSync("xdotool", ["key", "--window", window_id, key]);
}

async function selected_line(driver) {
  return driver.executeScript(
    "return [...document.querySelectorAll('p')].map((p) => p.textContent).find((t) => t.startsWith('Selected: ')) ?? ''",
  );
}

describe("practice", () => {
  let app;
  let database;
  let scratch;
  let candidate_id;
  before(async () => {
    app = await launch_app();
    database = join(app.data_folder, "typingtest.db");
    scratch = mkdtempSync(join(tmpdir(), "kesto-practice-"));
    await wait_for_text(app.driver, "Typing test and practice");
    candidate_id = await seed_candidate(app.driver, { roll: "007", password: "4321", name: " Asha Verma " });
  });
  after(async () => {
    await app?.close();
    rmSync(scratch, { recursive: true, force: true });
  });

  it("lets a candidate type an English passage with a 1-minute limit; a paste changes nothing", async () => {
    const { driver } = app;
    await log_in_candidate(driver, "007", "4321");
    await press_button(driver, "Practice", path_is("/candidate/practice"));
    await driver.wait(async () => (await selected_line(driver)).startsWith("Selected: Daily Routine"), 10000);
    const [{ content }] = sqlite_rows(database, "SELECT content FROM practice_master WHERE title = 'Daily Routine'");

    await choose_option(driver, { xpath: "//button[@role='combobox']" }, "1 minute");
    await wait_for_text(driver, "1 minute");

    // Something on the clipboard, copied as a person would from the passage editor's text box.
    await press_button(driver, "Add passage", null);
    const editor_text = await find(driver, { xpath: `${IN_DIALOG}//textarea` });
    await editor_text.sendKeys("pasted words");
    await press(driver, { xpath: `${IN_DIALOG}//textarea` }, null);
    press_keys("ctrl+a", "ctrl+c");
    // Pasting works elsewhere, so the clipboard really holds the words.
    await press(driver, TITLE_FIELD, null);
    press_keys("ctrl+v");
    await driver.wait(async () => (await field_value(driver, TITLE_FIELD)) === "pasted words", 5000, "no paste");
    await press_button(driver, "Cancel", null, { within: IN_DIALOG });
    await driver.wait(async () => (await driver.findElements({ xpath: IN_DIALOG })).length === 0, 5000);

    await press_button(driver, "Start practice", text_shown("The clock starts when you type the first letter."));
    // The limit the run got, before its clock starts: any other would only show as a missing end 75 s later.
    await wait_for_text(driver, "01:00");
    const box = await find(driver, TYPING_BOX);
    await box.sendKeys(content[0]);
    await driver.executeScript("window.__pastes = 0; window.addEventListener('paste', () => window.__pastes++);");
    press_keys("ctrl+v");
    // A paste that went through changes the text in the same task as its event: one task later it would show.
    await driver.wait(async () => (await driver.executeScript("return window.__pastes")) === 1, 5000, "no paste");
    await driver.executeAsyncScript("setTimeout(arguments[0], 0)");
    assert.equal(await box.getAttribute("value"), content[0]);

    // One slip at the second character, then the limit ends the attempt with the 60th second.
    const typed = `${content[0]}X${content.slice(2, 40)}`;
    await box.sendKeys(typed.slice(1));
    assert.equal(await box.getAttribute("value"), typed);
    await wait_for_text(driver, "Practice complete", 75000);
    await wait_for_text(driver, "Daily Routine · 01:00 · Asha Verma");
    const tiles = await driver.executeScript(
      "return [...document.querySelectorAll('[data-slot=practice-result] > div')].map((t) => t.innerText.replace(/\\s+/g, ' ').trim())",
    );
    // 40 characters over one minute: 8 gross, 39 correct: 7.8 net.
    assert.deepEqual(tiles, [
      "8.0 Gross WPM",
      "7.8 Net WPM",
      "97.5% Accuracy",
      "40 Total Chars",
      "39 Correct",
      "1 Incorrect",
    ]);

    await driver.wait(
      () => sqlite_rows(database, "SELECT id FROM practice_result").length === 1,
      5000,
      "the attempt was never stored",
    );
    const [row] = sqlite_rows(database, "SELECT * FROM practice_result");
    assert.deepEqual(
      {
        candidate_id: row.candidate_id,
        typist_name: row.typist_name,
        passage_title: row.passage_title,
        language: row.language,
        duration_seconds: row.duration_seconds,
        elapsed_seconds: row.elapsed_seconds,
        total_characters: row.total_characters,
        correct_characters: row.correct_characters,
      },
      {
        candidate_id,
        typist_name: "Asha Verma",
        passage_title: "Daily Routine",
        language: "English",
        duration_seconds: 60,
        elapsed_seconds: 60,
        total_characters: 40,
        correct_characters: 39,
      },
    );
    assert.deepEqual([row.gross_wpm, row.net_wpm, row.accuracy_percentage], [8, 7.8, 97.5]);
    assert.match(row.completed_on, /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/);
    await press_button(driver, "Choose another passage", text_shown("Practice Typing"));
  });

  it("adds a passage from a .txt file, titled after the file and decoded as windows-1252", async () => {
    const { driver } = app;
    const file = join(scratch, "Office Memo 3.TXT");
    writeFileSync(file, Buffer.from([0x48, 0x6b, 0x6b, 0x6a, 0x72, 0x20, 0x96, 0x20, 0x61, 0x0d, 0x0a, 0x62]));
    await press_button(driver, "Add passage", null);
    await (await find(driver, { xpath: `${IN_DIALOG}//input[@type='file']` })).sendKeys(file);
    await driver.wait(async () => (await field_value(driver, TITLE_FIELD)) !== "", 5000, "no title from the file");
    assert.equal(await field_value(driver, TITLE_FIELD), "Office Memo 3");
    await wait_for_text(driver, "11 characters");
    await press_button(driver, "Add passage", null, { within: IN_DIALOG });
    await driver.wait(async () => (await selected_line(driver)) === "Selected: Office Memo 3 (11 characters)", 5000);
    const [row] = sqlite_rows(
      database,
      "SELECT title, language, difficulty_level, hex(content) AS hex FROM practice_master WHERE title = 'Office Memo 3'",
    );
    // The en dash is U+2013 (E2 80 93 in the database's UTF-8); the file's CR LF became one line feed.
    assert.deepEqual(row, {
      title: "Office Memo 3",
      language: "English",
      difficulty_level: "Medium",
      hex: "486B6B6A7220E2809320610A62",
    });
  });

  it("adds, practises and scores a 100,000-character passage loaded from a file", async () => {
    const { driver } = app;
    const words = ["alpha", "beta", "gamma", "delta", "kappa", "omega"];
    let text = "";
    for (let i = 0; text.length < 100000; i++) text += `${words[i % words.length]} `;
    text = text.slice(0, 100000);
    const file = join(scratch, "Long read.txt");
    writeFileSync(file, text, "latin1");
    await press_button(driver, "Add passage", null);
    await (await find(driver, { xpath: `${IN_DIALOG}//input[@type='file']` })).sendKeys(file);
    await wait_for_text(driver, "100000 characters");
    await press_button(driver, "Add passage", null, { within: IN_DIALOG });
    await driver.wait(async () => (await selected_line(driver)) === "Selected: Long read (100000 characters)", 10000);

    await press_button(driver, "Start practice", null);
    const box = await find(driver, TYPING_BOX, 30000);
    await box.sendKeys("alpha beta gamma delta kappa omegx ");
    await press_button(driver, "Finish", null);
    await wait_for_text(driver, "Practice complete", 30000);
    await driver.wait(
      () => sqlite_rows(database, "SELECT id FROM practice_result WHERE passage_title = 'Long read'").length === 1,
      5000,
      "the attempt was never stored",
    );
    const [row] = sqlite_rows(
      database,
      "SELECT total_characters, correct_characters FROM practice_result WHERE passage_title = 'Long read'",
    );
    assert.deepEqual(row, { total_characters: 35, correct_characters: 34 });
    await press_button(driver, "Choose another passage", text_shown("Practice Typing"));
  });
});
