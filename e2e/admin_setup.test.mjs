import assert from "node:assert/strict";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, it } from "node:test";
import { Key } from "selenium-webdriver";
import { launch_app, wait_for_text } from "./harness.mjs";
import {
  choose_option,
  find,
  gone,
  path_is,
  press,
  press_button,
  sign_in_admin,
  wait_for_path,
} from "./page_actions.mjs";
import { sqlite } from "./sqlite_reader.mjs";

/** The input that follows a label with this text, as a person finds a field. */
async function field_after(driver, label, index = 0) {
  const locator = { xpath: `//label[normalize-space()='${label}']/following-sibling::input` };
  await find(driver, locator);
  return (await driver.findElements(locator))[index];
}

const card_count = async (driver, kind) => (await driver.findElements({ css: `[data-testid=${kind}-card]` })).length;

async function wait_for_cards(driver, kind, count) {
  await driver.wait(async () => (await card_count(driver, kind)) === count, 5000, `never ${count} ${kind} cards`);
}

/** Each dashboard module's mark: "Done", "Pending" or null. */
function module_marks(driver) {
  return driver.executeScript(`
    return Object.fromEntries(["Question Paper", "Typing Test Details", "Candidate Details", "Reports"].map((title) => {
      const module = [...document.querySelectorAll("button")].find((b) => b.innerText.trim().startsWith(title));
      const mark = module && module.querySelector('[data-testid="module-mark"]');
      return [title, mark ? mark.innerText.trim() : null];
    }));`);
}

/** Opens a module from the dashboard once its set-up check has ended. */
async function open_module(driver, title, path) {
  const locator = { xpath: `//button[.//span[normalize-space()='${title}']]` };
  await driver.wait(async () => (await find(driver, locator)).isEnabled(), 10000, `${title} stayed disabled`);
  await press(driver, locator, path_is(path));
}

async function back_to_dashboard(driver) {
  await press_button(driver, "Back", path_is("/admin"));
  await driver.wait(
    async () =>
      (
        await driver.findElements({
          xpath: "//p[starts-with(normalize-space(), 'Complete the') or starts-with(normalize-space(), 'Setup is')]",
        })
      ).length === 1,
    10000,
    "the set-up check never ended",
  );
}

describe("admin set-up in the program", () => {
  let app;
  let scratch;
  let database;
  before(async () => {
    app = await launch_app();
    scratch = mkdtempSync(join(tmpdir(), "kesto-setup-"));
    database = join(app.data_folder, "typingtest.db");
  });
  after(async () => {
    await app?.close();
    rmSync(scratch, { recursive: true, force: true });
  });

  it("lands the admin on the dashboard with every set-up module pending", async () => {
    const { driver } = app;
    await sign_in_admin(driver);
    await wait_for_path(driver, "/admin");
    await wait_for_text(driver, "Complete the three setup modules before candidates take the test.");
    assert.deepEqual(await module_marks(driver), {
      "Question Paper": "Pending",
      "Typing Test Details": "Pending",
      "Candidate Details": "Pending",
      Reports: null,
    });
  });

  it("creates a test with three batches and two invigilators, its date and times typed on the keyboard", async () => {
    const { driver } = app;
    await open_module(driver, "Typing Test Details", "/test-details");
    await (await field_after(driver, "Test Name")).sendKeys("Typing Test 1");
    await (await field_after(driver, "Test Date")).sendKeys("14032026");
    await (await field_after(driver, "Duration (minutes)")).sendKeys("10");
    await choose_option(
      driver,
      { xpath: "//label[normalize-space()='Time Display Mode']/following-sibling::button" },
      "Percentage",
    );

    // A typo far beyond the cap draws no more than 50 cards and says why.
    const batches = await field_after(driver, "Number of Batches");
    await batches.sendKeys("5000");
    await wait_for_text(driver, "A test can have at most 50 batches.");
    assert.equal(await card_count(driver, "batch"), 50);
    // The field shows 50 after the cap: two backspaces empty it.
    assert.equal(await batches.getAttribute("value"), "50");
    await batches.sendKeys(Key.BACK_SPACE, Key.BACK_SPACE, "3");
    await wait_for_cards(driver, "batch", 3);

    for (const [index, keys] of ["0930", "10:30", "11:00", "1200", "9:00", "1"].entries()) {
      await (
        await field_after(driver, index % 2 === 0 ? "Start Time" : "End Time", Math.floor(index / 2))
      ).sendKeys(keys);
    }
    await (await field_after(driver, "Number of Invigilators")).sendKeys("2");
    await wait_for_cards(driver, "invigilator", 2);
    for (const [label, index, text] of [
      ["Name", 0, "R. Sharma"],
      ["Designation", 0, "Senior Invigilator"],
      ["Name", 1, "A. Khan"],
      ["Designation", 1, "Clerk"],
    ]) {
      await (await field_after(driver, label, index)).sendKeys(text);
    }

    // "1" is no whole time: the web view's own check keeps the form from being sent, and says so with an
    // "invalid" event instead of "submit".
    await driver.executeScript(`window.__form_events = [];
      for (const type of ["invalid", "submit"])
        document.addEventListener(type, (event) => window.__form_events.push(type), true);`);
    await press_button(driver, "Add Test", async (d) =>
      (await d.executeScript("return window.__form_events")).includes("invalid"),
    );
    assert.deepEqual(await driver.executeScript("return [...new Set(window.__form_events)]"), ["invalid"]);
    assert.equal(await card_count(driver, "batch"), 3);
    assert.equal(sqlite(database, "SELECT COUNT(*) FROM test_master"), "0");

    await (await field_after(driver, "End Time", 2)).sendKeys("0:15");
    await press_button(driver, "Add Test", null);
    await wait_for_cards(driver, "batch", 0);
    await wait_for_text(driver, "Typing Test 1");

    assert.equal(
      sqlite(
        database,
        "SELECT test_name, test_date, duration_minutes, time_display_mode, quote(question_paper_id) FROM test_master",
      ),
      "Typing Test 1|2026-03-14|10|percentage|NULL",
    );
    assert.equal(
      sqlite(database, "SELECT batch_name, batch_start_time, batch_end_time FROM test_batch ORDER BY id"),
      ["Batch One|09:30|10:30", "Batch Two|11:00|12:00", "Batch Three|09:00|10:15"].join("\n"),
    );
    assert.equal(
      sqlite(database, "SELECT invigilator_name, post_name FROM test_invigilator ORDER BY id"),
      ["R. Sharma|Senior Invigilator", "A. Khan|Clerk"].join("\n"),
    );
    await back_to_dashboard(driver);
    assert.equal((await module_marks(driver))["Typing Test Details"], "Done");
  });

  it("loads an English paper from a windows-1252 file with CR LF line ends through the file chooser", async () => {
    const { driver } = app;
    await open_module(driver, "Question Paper", "/question-paper");
    const file = join(scratch, "Set A.TXT");
    const stored = "Line one \u2013 dash\nLine two \u2014 dash\n";
    // "Line one – dash", "Line two — dash" with windows-1252 dashes and Windows line ends.
    writeFileSync(
      file,
      Buffer.concat([
        Buffer.from("Line one "),
        Buffer.from([0x96]),
        Buffer.from(" dash\r\nLine two "),
        Buffer.from([0x97]),
        Buffer.from(" dash\r\n"),
      ]),
    );
    await (await find(driver, { css: "input[type=file]" })).sendKeys(file);
    await wait_for_text(
      driver,
      `File loaded (${stored.length} characters). Saving will set this as the English question paper.`,
    );
    assert.equal(await (await field_after(driver, "Paper Name")).getAttribute("value"), "Set A");
    await press_button(driver, "Save Paper", gone({ css: "[data-testid=paper-announcement]" }));

    // The dashes are stored as their characters; each CR LF became one line feed.
    assert.equal(
      sqlite(database, "SELECT paper_name, language, hex(content), length(content) FROM question_paper"),
      `Set A|English|${Buffer.from(stored).toString("hex").toUpperCase()}|${stored.length}`,
    );
    assert.match(
      sqlite(database, "SELECT created_at FROM question_paper"),
      /^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z$/,
    );

    await back_to_dashboard(driver);
    assert.deepEqual(await module_marks(driver), {
      "Question Paper": "Done",
      "Typing Test Details": "Done",
      "Candidate Details": "Pending",
      Reports: null,
    });
    await wait_for_text(driver, "Complete the three setup modules before candidates take the test.");
  });
});
