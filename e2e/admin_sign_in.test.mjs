import assert from "node:assert/strict";
import { existsSync } from "node:fs";
import { join } from "node:path";
import { after, before, beforeEach, describe, it } from "node:test";
import { APP_ORIGIN, launch_app, TEST_EXECUTABLE, wait_for_text } from "./harness.mjs";
import { sqlite } from "./sqlite_reader.mjs";
import {
  count_of,
  find,
  go_in_page,
  path_is,
  path_of,
  press,
  press_button,
  shown,
  type_into,
  wait_for_path,
} from "./page_actions.mjs";
import { sign_reset_code } from "./reset_codes.mjs";

const has_button = async (driver, name) =>
  (await count_of(driver, { xpath: `//button[normalize-space()='${name}']` })) > 0;
async function heading_is(driver, text) {
  await driver.wait(
    // Read in the page in one step: a heading found first and read later may have been redrawn in between.
    async () =>
      (await driver.executeScript("return [...document.querySelectorAll('h1')].map((h) => h.textContent)")).join(
        "|",
      ) === text,
    5000,
    `heading never read "${text}"`,
  );
}

async function open_login(driver) {
  await go_in_page(driver, "/");
  await wait_for_text(driver, "Typing test and practice");
  await press(driver, { xpath: "//button[.//span[normalize-space()='Admin']]" }, path_is("/admin/login"));
}

async function log_in(driver, password) {
  await type_into(driver, { id: "admin-password" }, password);
  await press_button(driver, "Log in", null);
}

async function save_password(driver, password, confirmation = password) {
  await type_into(driver, { id: "new-admin-password" }, password);
  await type_into(driver, { id: "confirm-admin-password" }, confirmation);
  await press_button(driver, "Save password", null);
}

/** Signs in with the default password, as on a fresh data folder, and lands on the forced change screen. */
async function forced_change_screen(driver) {
  await open_login(driver);
  await log_in(driver, "quill");
  await wait_for_path(driver, "/admin/change-password");
}

describe("admin sign-in and password change", () => {
  let app;
  before(async () => {
    app = await launch_app();
    // The database is there once the main menu shows.
    await wait_for_text(app.driver, "Typing test and practice", 20000);
  });
  // Each test starts as on a fresh data folder: no admin password of its own, no session (the session lives in the
  // page, so a new page load ends it).
  beforeEach(async () => {
    sqlite(join(app.data_folder, "typingtest.db"), "DELETE FROM settings WHERE setting_key = 'admin_password_hash'");
    await app.driver.get(`${APP_ORIGIN}/`);
  });
  after(() => app?.close());

  it("sends the first login with the default password to the forced change screen", async () => {
    const { driver } = app;
    await open_login(driver);
    await heading_is(driver, "Admin login");
    await log_in(driver, "quill");
    await wait_for_path(driver, "/admin/change-password");
    await heading_is(driver, "Set a new admin password");
    assert.ok(await has_button(driver, "Log out"));
    assert.ok(!(await has_button(driver, "Back")));
  });

  it("keeps the forced admin on the change screen", async () => {
    const { driver } = app;
    await forced_change_screen(driver);
    await go_in_page(driver, "/admin/change-password");
    await heading_is(driver, "Set a new admin password");
    // The guard sends the forced admin from the dashboard back to the change screen.
    await go_in_page(driver, "/admin");
    await wait_for_path(driver, "/admin/change-password");
    await heading_is(driver, "Set a new admin password");
  });

  it("refuses the default password, a mismatch and a short password", async () => {
    const { driver } = app;
    await forced_change_screen(driver);
    for (const [password, confirmation, message] of [
      ["quill", "quill", "Choose a password other than the default."],
      ["orchard", "orchards", "The two passwords do not match."],
      ["abc", "abc", "Password must be at least 4 characters."],
    ]) {
      await save_password(driver, password, confirmation);
      await wait_for_text(driver, message, 5000);
      assert.equal(await path_of(driver), "/admin/change-password");
    }
  });

  it("saves a new password, after which only that password lets the admin in", async () => {
    const { driver } = app;
    await forced_change_screen(driver);
    await save_password(driver, "orchard");
    await wait_for_path(driver, "/admin");
    await heading_is(driver, "Admin");

    await open_login(driver);
    await log_in(driver, "quill");
    await wait_for_text(driver, "Wrong username or password.");
    await log_in(driver, "orchard");
    await wait_for_path(driver, "/admin");
    await heading_is(driver, "Admin");

    // The session owes no change any more: the change screen opens in its voluntary form.
    await go_in_page(driver, "/admin/change-password");
    await heading_is(driver, "Change admin password");
    assert.ok(await has_button(driver, "Back"));
    assert.ok(!(await has_button(driver, "Log out")));
  });
});

const REQUEST_CODE = { css: "[data-testid=request-code]" };

/** Shows the recovery step's request code, opening it from the login screen unless it is shown already. */
async function open_recovery(driver) {
  if ((await count_of(driver, REQUEST_CODE)) > 0) return;
  await open_login(driver);
  await press_button(driver, "Forgot password?", shown(REQUEST_CODE));
}

describe("admin password recovery in the test build", () => {
  let app;
  before(async () => {
    app = await launch_app({ executable: TEST_EXECUTABLE });
  });
  after(() => app?.close());

  it("shows a request code and the machine ID for this computer", async () => {
    const { driver } = app;
    await open_recovery(driver);
    const code = await find(driver, { css: "[data-testid=request-code]" });
    const request_code = await code.getText();
    assert.equal(request_code.length, 28);
    assert.match(request_code, /^[A-Z2-7]{4}(-[A-Z2-7]{4}){4}-[A-Z2-7]{3}$/);
    const machine_line = await (
      await find(driver, { xpath: "//*[starts-with(normalize-space(), 'Machine ID: ')]" })
    ).getText();
    assert.match(machine_line, /^Machine ID: [A-Z2-7]{4}(-[A-Z2-7]{4}){3}$/);
    assert.ok(existsSync(join(app.data_folder, "admin-reset.txt")));
  });

  it("breaks the request code only after a hyphen, however narrow its box", async () => {
    const { driver } = app;
    await open_recovery(driver);
    const code = await find(driver, { css: "[data-testid=request-code]" });
    // The text of each drawn line, read from where each character lands.
    const lines = await driver.executeScript(
      `const code = arguments[0];
       code.style.width = "7em";
       const lines = [];
       let last_top = null;
       const walker = document.createTreeWalker(code, NodeFilter.SHOW_TEXT);
       for (let node = walker.nextNode(); node; node = walker.nextNode()) {
         for (let i = 0; i < node.data.length; i++) {
           const range = document.createRange();
           range.setStart(node, i);
           range.setEnd(node, i + 1);
           const top = Math.round(range.getBoundingClientRect().top);
           if (top !== last_top) lines.push("");
           lines[lines.length - 1] += node.data[i];
           last_top = top;
         }
       }
       code.style.width = "";
       return lines;`,
      code,
    );
    assert.ok(lines.length > 1, `the code did not wrap: ${lines}`);
    assert.equal(lines.join(""), await code.getText());
    for (const line of lines.slice(0, -1))
      assert.match(line, /^([A-Z2-7]{4}-)+$/, `a line broke inside a group: ${lines}`);
  });

  it("logs the admin in with a forced change after a code signed for that request", async () => {
    const { driver } = app;
    await open_recovery(driver);
    const request_code = await (await find(driver, { css: "[data-testid=request-code]" })).getText();
    // Typed as a person might paste it: lower case, in groups, over two lines.
    const groups = sign_reset_code(request_code)
      .toLowerCase()
      .match(/.{1,8}/g);
    const typed = `${groups.slice(0, 7).join(" ")}\n${groups.slice(7).join(" ")}`;
    await type_into(driver, { id: "admin-reset-code" }, typed);
    await press_button(driver, "Reset password", path_is("/admin/change-password"));
    await heading_is(driver, "Set a new admin password");
    assert.equal((await driver.findElements({ css: "[role=dialog]" })).length, 0);
    assert.ok(!existsSync(join(app.data_folder, "admin-reset.txt")));

    // The login screen was replaced: going back leaves the admin area instead of returning to it.
    await driver.navigate().back();
    await wait_for_path(driver, "/");
  });
});
