import assert from "node:assert/strict";
import { existsSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, it } from "node:test";
import { Key } from "selenium-webdriver";
import { APP_ORIGIN, launch_app, wait_for_text } from "./harness.mjs";
import {
  all_of,
  button_locator,
  count_of,
  field_value,
  find,
  go_in_page,
  gone,
  is_enabled,
  path_is,
  press,
  press_button,
  shown,
  text_shown,
  type_into,
  wait_for_dialogs_closed,
} from "./page_actions.mjs";
import { answer_save_dialog } from "./save_dialog.mjs";
import { sqlite } from "./sqlite_reader.mjs";

const IN_DIALOG = "//*[@role='dialog']";
const ADMIN_PASSWORD_FIELD = { css: "input[placeholder='Admin password']" };
const NAME_FIELD = { css: "input[placeholder='e.g. District Court, Jaipur']" };
const RESET_WORD_FIELD = { css: "input[placeholder='RESET']" };
const FINAL_QUESTION = { css: "[role='alertdialog']" };

const body_text = (driver) => driver.executeScript("return document.body.innerText");
const card_titles = (driver) =>
  driver.executeScript("return [...document.querySelectorAll('[data-slot=card-title]')].map((t) => t.textContent)");

async function wait_for_cards(driver, titles) {
  await driver.wait(
    async () => JSON.stringify(await card_titles(driver)) === JSON.stringify(titles),
    5000,
    `cards never were ${titles.join(", ")}`,
  );
}

async function unlock(driver, password) {
  await press_button(driver, "Unlock", shown(ADMIN_PASSWORD_FIELD));
  await type_into(driver, ADMIN_PASSWORD_FIELD, password);
  await press_button(driver, "Unlock", null, { within: IN_DIALOG });
}

/** Opens the settings screen afresh, so the settings are read from the database again. */
async function reload_settings_unlocked(driver) {
  await driver.get(`${APP_ORIGIN}/settings`);
  await wait_for_text(driver, "Admin settings");
  await unlock(driver, "quill");
  await wait_for_text(driver, "Typing screen");
  await wait_for_dialogs_closed(driver);
}

const LOCKED_CARDS = ["User manual", "Software update", "Admin settings"];
const UNLOCKED_CARDS = [
  "User manual",
  "Software update",
  "General",
  "Typing screen",
  "Data",
  "Centre folder",
  "Reset software",
];

describe("settings screen", () => {
  let app;
  let scratch;
  let database;
  before(async () => {
    app = await launch_app();
    scratch = mkdtempSync(join(tmpdir(), "kesto-backup-"));
    database = join(app.data_folder, "typingtest.db");
    await wait_for_text(app.driver, "Typing test and practice");
  });
  after(async () => {
    await app?.close();
    rmSync(scratch, { recursive: true, force: true });
  });

  it("is locked without an admin session and unlocked by the admin password until it is left", async () => {
    const { driver } = app;
    await press(driver, { xpath: "//button[.//span[normalize-space()='Settings']]" }, path_is("/settings"));
    await wait_for_cards(driver, LOCKED_CARDS);

    await unlock(driver, "wrong");
    await wait_for_text(driver, "Wrong admin password.");
    await type_into(driver, ADMIN_PASSWORD_FIELD, "quill");
    await press_button(driver, "Unlock", null, { within: IN_DIALOG });
    await wait_for_cards(driver, UNLOCKED_CARDS);
    assert.equal(await count_of(driver, { xpath: "//button[normalize-space()='Export results (Reports)']" }), 0);
    assert.match(await body_text(driver), new RegExp(`Database: ${database.replaceAll(".", "\\.")}`));
    assert.match(await body_text(driver), /Kesto Typing Tool v0\.3\.0/);

    await press_button(driver, "Open manual", path_is("/manual"));
    await press_button(driver, "Back", path_is("/settings"));
    await wait_for_cards(driver, LOCKED_CARDS);
    await press_button(driver, "Back", path_is("/"));
  });

  for (const { stored, saved } of [
    { stored: "13.6", saved: "14" },
    { stored: "49", saved: "48" },
  ]) {
    it(`saves a stored English size of ${stored} as ${saved}`, async () => {
      const { driver } = app;
      sqlite(database, `INSERT OR REPLACE INTO settings VALUES ('english_font_size', '${stored}')`);
      await reload_settings_unlocked(driver);
      await wait_for_text(driver, `${stored}px`);
      assert.equal(await is_enabled(driver, button_locator("Save settings")), false);
      await type_into(driver, NAME_FIELD, `Centre ${saved}`);
      await press_button(driver, "Save settings", all_of(text_shown("Settings saved."), text_shown(`${saved}px`)));
      assert.equal(
        sqlite(database, "SELECT setting_value FROM settings WHERE setting_key = 'english_font_size'"),
        saved,
      );
      assert.equal(
        sqlite(database, "SELECT setting_value FROM settings WHERE setting_key = 'organization_name'"),
        `Centre ${saved}`,
      );
    });
  }

  it("backs up through the save dialog to a file with the same tables and rows", async () => {
    const { driver } = app;
    await reload_settings_unlocked(driver);
    const target = join(scratch, "exam day backup.db");
    const dialog = answer_save_dialog(target);
    await press_button(driver, "Back up database", null);
    await dialog;
    await wait_for_text(driver, `Backup saved to ${target}`);

    const tables_query = "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name";
    const tables = sqlite(database, tables_query).split("\n");
    assert.equal(sqlite(target, tables_query), tables.join("\n"));
    assert.ok(tables.includes("practice_master"));
    for (const table of tables) {
      const rows = `SELECT * FROM ${table} ORDER BY 1`;
      assert.equal(sqlite(target, rows), sqlite(database, rows), `rows of ${table}`);
    }
    assert.ok(Number(sqlite(target, "SELECT count(*) FROM practice_master")) > 0);
  });

  it("refuses a backup whose name does not end in .db and writes nothing", async () => {
    const { driver } = app;
    const target = join(scratch, "backup.txt");
    const dialog = answer_save_dialog(target);
    await press_button(driver, "Back up database", null);
    await dialog;
    await wait_for_text(driver, "Backup failed: Backup file name must end in .db");
    assert.equal(await is_enabled(driver, button_locator("Back up database")), true);
    assert.equal(existsSync(target), false);
  });

  it("refuses the live database itself as the backup, in view of the button, and keeps it working", async () => {
    const { driver } = app;
    await reload_settings_unlocked(driver);
    const before = sqlite(database, "SELECT count(*) FROM practice_master");
    const dialog = answer_save_dialog(database, { replace: true });
    await press_button(driver, "Back up database", null);
    await dialog;
    const refusal = "Backup failed: Choose another file name: this is the database the app is using";
    await wait_for_text(driver, refusal);
    // The message stands at the top of a long screen; the button that caused it is far below.
    const in_view = await driver.executeScript(
      `const alert = [...document.querySelectorAll("[role=alert]")].find((a) => a.textContent.includes(arguments[0]));
       const box = alert.getBoundingClientRect();
       return box.top >= 0 && box.bottom <= window.innerHeight;`,
      refusal,
    );
    assert.equal(in_view, true, "the message is out of view");
    assert.equal(sqlite(database, "PRAGMA integrity_check"), "ok");
    assert.equal(sqlite(database, "SELECT count(*) FROM practice_master"), before);
    // The program still writes to it.
    await type_into(driver, NAME_FIELD, "Still writable");
    await press_button(driver, "Save settings", text_shown("Settings saved."));
    assert.equal(
      sqlite(database, "SELECT setting_value FROM settings WHERE setting_key = 'organization_name'"),
      "Still writable",
    );
  });
});

describe("resetting the software", () => {
  let app;
  let database;
  before(async () => {
    app = await launch_app();
    database = join(app.data_folder, "typingtest.db");
  });
  after(() => app?.close());

  it("lets an admin with a password of their own in to an unlocked screen", async () => {
    const { driver } = app;
    await driver.get(`${APP_ORIGIN}/admin/login`);
    await type_into(driver, { id: "admin-password" }, "quill");
    await press_button(driver, "Log in", path_is("/admin/change-password"));
    await type_into(driver, { id: "new-admin-password" }, "orchard");
    await type_into(driver, { id: "confirm-admin-password" }, "orchard");
    await press_button(driver, "Save password", path_is("/admin"));

    await go_in_page(driver, "/settings");
    await wait_for_cards(driver, UNLOCKED_CARDS);
    await type_into(driver, NAME_FIELD, "District Court");
    await press_button(driver, "Save settings", text_shown("Settings saved."));
  });

  it("keeps the overlay until exactly RESET is typed, and Escape or a click outside do not close it", async () => {
    const { driver } = app;
    await press_button(driver, "Reset software", text_shown("Type RESET to confirm"));
    await wait_for_text(driver, "This deletes all data in Kesto Typing Tool on this computer.");
    const field = await find(driver, RESET_WORD_FIELD);
    await field.sendKeys(Key.ESCAPE);
    await driver.actions().move({ x: 5, y: 5 }).click().perform();
    for (const word of ["reset", " RESET"]) {
      await type_into(driver, RESET_WORD_FIELD, word);
      // The final question would come in the same redraw that shows the word in the field.
      await driver.wait(async () => (await field_value(driver, RESET_WORD_FIELD)) === word, 5000);
      assert.equal(await count_of(driver, FINAL_QUESTION), 0, `"${word}" must not open the final question`);
      assert.equal(await count_of(driver, RESET_WORD_FIELD), 1);
    }
    await type_into(driver, RESET_WORD_FIELD, "RESET");
    await find(driver, FINAL_QUESTION);
    await wait_for_text(driver, "Reset everything now?");
    assert.equal(await count_of(driver, RESET_WORD_FIELD), 0);

    // Cancel closes the whole step; starting again begins with an empty word.
    await press_button(driver, "Cancel", gone(FINAL_QUESTION), { within: "//*[@role='alertdialog']" });
    assert.equal(await count_of(driver, RESET_WORD_FIELD), 0);
    await press_button(driver, "Reset software", shown(RESET_WORD_FIELD));
    assert.equal(await field_value(driver, RESET_WORD_FIELD), "");
  });

  it("deletes everything and returns to the main menu with no session, default settings and the default password", async () => {
    const { driver } = app;
    await type_into(driver, RESET_WORD_FIELD, "RESET");
    await press_button(driver, "Delete all data", path_is("/"), { within: "//*[@role='alertdialog']" });
    await wait_for_text(driver, "Typing test and practice");

    assert.equal(
      sqlite(database, "SELECT setting_key || '=' || setting_value FROM settings ORDER BY setting_key"),
      ["english_font_size=24", "hindi_font_size=36", "organization_name=", "practice_default_minutes=5"].join("\n"),
    );
    assert.ok(Number(sqlite(database, "SELECT count(*) FROM practice_master")) > 0);

    // No admin session any more: the settings screen is locked again.
    await go_in_page(driver, "/settings");
    await wait_for_cards(driver, LOCKED_CARDS);

    await go_in_page(driver, "/admin/login");
    await type_into(driver, { id: "admin-password" }, "quill");
    await press_button(driver, "Log in", path_is("/admin/change-password"));
  });
});
