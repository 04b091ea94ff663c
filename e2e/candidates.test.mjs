import assert from "node:assert/strict";
import { join } from "node:path";
import { after, before, describe, it } from "node:test";
import { invoke_from_page, launch_app, wait_for_text } from "./harness.mjs";
import {
  choose_option,
  find,
  go_in_page,
  path_is,
  press,
  press_button,
  sign_in_admin,
  text_shown,
  type_into,
  wait_for_path,
} from "./page_actions.mjs";
import { sqlite } from "./sqlite_reader.mjs";

// WebDriver's visible text of a choice's closed control reads empty in this engine; its text content does not.
const text_of = async (element) => (await element.getAttribute("textContent")).trim();

// Fields and choices by their visible label, as a person finds them.
const field = (label) => ({ xpath: `//label[starts-with(normalize-space(), '${label}')]/following-sibling::input` });
const choice = (label) => ({ xpath: `//label[normalize-space()='${label}']/following-sibling::button` });

async function choose(driver, label, option) {
  await choose_option(driver, choice(label), option);
  await driver.wait(async () => (await text_of(await find(driver, choice(label)))) === option, 5000);
}

async function add_candidate_on_screen(driver, { roll, english, hindi, mobile, language, password }) {
  await type_into(driver, field("Roll No."), roll);
  await type_into(driver, field("Candidate Name (English)"), english);
  await type_into(driver, field("Candidate Name (Hindi)"), hindi);
  await type_into(driver, field("Mobile"), mobile);
  await choose(driver, "Test", "Final Test");
  await choose(driver, "Batch", "Batch One (09:00–10:00)");
  await choose(driver, "Language", language);
  await type_into(driver, field("Password"), password);
  await press_button(driver, "Add Candidate", null);
  await driver.wait(async () => (await (await find(driver, field("Roll No."))).getAttribute("value")) === "", 10000);
}

/** The candidate's details on the home screen, label to value. */
async function home_details(driver) {
  return driver.executeScript(
    "return Object.fromEntries([...document.querySelectorAll('dl > div')].map((d) => [d.children[0].textContent, d.children[1].textContent]))",
  );
}

async function log_in_candidate(driver, roll, password) {
  await go_in_page(driver, "/candidate/login");
  await type_into(driver, { id: "candidate-roll" }, roll);
  await type_into(driver, { id: "candidate-password" }, password);
  await press_button(driver, "Log in", null);
}

const test_button = (driver) =>
  find(driver, {
    xpath:
      "//button[normalize-space()='Start test' or normalize-space()='Resume test' or normalize-space()='Test completed']",
  });

describe("candidates: registration, login, home and self-edit", () => {
  let app;
  let database;
  before(async () => {
    app = await launch_app();
    database = join(app.data_folder, "typingtest.db");
  });
  after(() => app?.close());

  it("the admin registers an English and a Hindi candidate on the screen", async () => {
    const { driver } = app;
    await sign_in_admin(driver);
    const sql = async (query, values) => {
      const reply = await invoke_from_page(driver, "plugin:sql|execute", { db: "sqlite:typingtest.db", query, values });
      assert.ok(reply.ok, reply.error);
      return reply.value;
    };
    const [, test_id] = await sql(
      "INSERT INTO test_master (test_name, test_date, duration_minutes, time_display_mode) VALUES ($1, $2, $3, $4)",
      ["Final Test", "2026-12-20", 10, "mmss"],
    );
    await sql(
      "INSERT INTO test_batch (test_id, batch_name, batch_start_time, batch_end_time) VALUES ($1, $2, $3, $4)",
      [test_id, "Batch One", "09:00", "10:00"],
    );

    await go_in_page(driver, "/candidate-details");
    await wait_for_text(driver, "No candidates added yet.");
    // Letters never get into the roll field; leaving it fills it to three digits.
    await type_into(driver, field("Roll No."), "a7b");
    await press(driver, field("Candidate Name (English)"), null);
    assert.equal(await (await find(driver, field("Roll No."))).getAttribute("value"), "007");

    await add_candidate_on_screen(driver, {
      roll: "5",
      english: "Asha Verma",
      hindi: "आशा वर्मा",
      mobile: "9876543210",
      language: "English",
      password: "5072",
    });
    await add_candidate_on_screen(driver, {
      roll: "6",
      english: "Ravi Kumar",
      hindi: "रवि कुमार",
      mobile: "9876500000",
      language: "Hindi",
      password: "1234",
    });
    await wait_for_text(driver, "Ravi Kumar");
    assert.equal(
      sqlite(
        database,
        `SELECT c.roll_number, c.name_english, c.name_hindi, c.language, ce.status
         FROM candidate c JOIN candidate_exam ce ON ce.candidate_id = c.id ORDER BY c.roll_number`,
      ),
      "005|Asha Verma|आशा वर्मा|English|Not Started\n006|Ravi Kumar|रवि कुमार|Hindi|Not Started",
    );
  });

  it("a candidate logs in with the roll typed short, after a wrong password", async () => {
    const { driver } = app;
    await log_in_candidate(driver, "5", "5073");
    await wait_for_text(driver, "Wrong roll number or password. Ask the invigilator if you need help.");
    assert.equal(await (await find(driver, { id: "candidate-roll" })).getAttribute("value"), "005");
    await type_into(driver, { id: "candidate-password" }, "5072");
    await press_button(driver, "Log in", path_is("/candidate"));
    await wait_for_text(driver, "Welcome, Asha Verma");
    assert.deepEqual(await home_details(driver), {
      "Roll No.": "005",
      Name: "Asha Verma / आशा वर्मा",
      Mobile: "9876543210",
      Place: "—",
      Test: "Final Test",
      Batch: "Batch One (09:00–10:00)",
      Medium: "English",
      Remark: "—",
    });
    const start = await test_button(driver);
    assert.equal(await text_of(start), "Start test");
    assert.ok(await start.isEnabled());
  });

  it("the self-edit refuses a blank English name and stores trimmed names", async () => {
    const { driver } = app;
    await press_button(driver, "Edit details", path_is("/candidate/edit"));
    await type_into(driver, { id: "candidate-name_english" }, "   ");
    await press_button(driver, "Save", text_shown("Name (English) cannot be empty."));
    assert.equal(sqlite(database, "SELECT name_english FROM candidate WHERE roll_number = '005'"), "Asha Verma");

    await type_into(driver, { id: "candidate-name_english" }, "  Asha V.  ");
    await type_into(driver, { id: "candidate-name_hindi" }, " आशा ");
    await press_button(driver, "Save", path_is("/candidate"));
    await wait_for_text(driver, "Welcome, Asha V.");
    assert.equal(
      sqlite(database, "SELECT name_english || '|' || name_hindi FROM candidate WHERE roll_number = '005'"),
      "Asha V.|आशा",
    );
  });

  it("the home shows a status changed elsewhere the next time it opens", async () => {
    const { driver } = app;
    // Another copy of the program sharing the data folder marks the test completed.
    sqlite(
      database,
      "UPDATE candidate_exam SET status = 'Completed' WHERE candidate_id = (SELECT id FROM candidate WHERE roll_number = '005')",
    );
    assert.equal(await text_of(await test_button(driver)), "Start test");
    await press_button(driver, "Edit details", path_is("/candidate/edit"));
    await press_button(driver, "Cancel", path_is("/candidate"));
    await driver.wait(async () => (await text_of(await test_button(driver))) === "Test completed", 10000);
    assert.equal(await (await test_button(driver)).isEnabled(), false);
  });

  it("after the admin sets Completed on the screen, the candidate's home shows it", async () => {
    const { driver } = app;
    await sign_in_admin(driver);
    await go_in_page(driver, "/candidate-details");
    await wait_for_text(driver, "Ravi Kumar");
    const status = { xpath: "//tr[td[1][normalize-space()='006']]//button[@role='combobox']" };
    await choose_option(driver, status, "Completed");
    await driver.wait(
      () =>
        sqlite(
          database,
          "SELECT ce.status FROM candidate_exam ce JOIN candidate c ON c.id = ce.candidate_id WHERE c.roll_number = '006'",
        ) === "Completed",
      10000,
    );
    await driver.wait(async () => (await text_of(await find(driver, status))) === "Completed", 10000);

    await log_in_candidate(driver, "6", "1234");
    await wait_for_path(driver, "/candidate");
    await wait_for_text(driver, "Welcome, Ravi Kumar");
    assert.equal((await home_details(driver)).Medium, "Hindi");
    const done = await test_button(driver);
    await driver.wait(async () => (await text_of(done)) === "Test completed", 10000);
    assert.equal(await done.isEnabled(), false);
  });
});
