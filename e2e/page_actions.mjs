// Small steps a person takes in the program's window, for the end-to-end tests.
import { createHash, randomBytes } from "node:crypto";
import { Key, until } from "selenium-webdriver";

/** The router may draw a screen a moment after the address changes, so lookups wait for their element. */
export const find = (driver, locator, timeout = 5000) => driver.wait(until.elementLocated(locator), timeout);

export const button = (driver, name, within = "", timeout = undefined) =>
  find(driver, { xpath: `${within}//button[normalize-space()='${name}']` }, timeout);

export const count_of = async (driver, locator) => (await driver.findElements(locator)).length;

/** Waits until every dialog and its fading overlay has gone, so the next click reaches the screen beneath. */
export async function wait_for_dialogs_closed(driver) {
  const open = { css: "[role='dialog'], [role='alertdialog'], [data-slot$='dialog-overlay']" };
  await driver.wait(async () => (await count_of(driver, open)) === 0, 10000, "a dialog stayed open");
}

export const path_of = async (driver) => new URL(await driver.getCurrentUrl()).pathname;

export async function wait_for_path(driver, path) {
  await driver.wait(async () => (await path_of(driver)) === path, 10000, `never reached ${path}`);
}

/** Moves inside the page as a link would, so the session in memory survives. */
export async function go_in_page(driver, path) {
  await driver.executeScript(
    `history.pushState(null, "", arguments[0]); window.dispatchEvent(new PopStateEvent("popstate"));`,
    path,
  );
}

/** Empties the field and types the text into it. */
export async function type_into(driver, locator, text) {
  const field = await find(driver, locator);
  await field.sendKeys(Key.chord(Key.CONTROL, "a"), Key.BACK_SPACE);
  if (text) await field.sendKeys(text);
  return field;
}

/** The admin password that `sign_in_admin` sets on a fresh data folder. */
export const E2E_ADMIN_PASSWORD = "exam-day-1";

/**
 * Signs the admin in from the main menu. On a fresh data folder the default password leads to the forced change,
 * which sets `E2E_ADMIN_PASSWORD`; later calls log in with it.
 */
export async function sign_in_admin(driver) {
  await go_in_page(driver, "/admin/login");
  await find(driver, { id: "admin-password" });
  const stored = await driver.executeAsyncScript(
    `const done = arguments[0];
     window.__KESTO_HOST__.invoke("plugin:sql|select", { db: "sqlite:typingtest.db",
       query: "SELECT COUNT(*) AS n FROM settings WHERE setting_key = 'admin_password_hash'", values: [] })
       .then((rows) => done(rows[0].n > 0), () => done(false));`,
  );
  await type_into(driver, { id: "admin-password" }, stored ? E2E_ADMIN_PASSWORD : "quill");
  await (await button(driver, "Log in")).click();
  if (!stored) {
    await wait_for_path(driver, "/admin/change-password");
    await type_into(driver, { id: "new-admin-password" }, E2E_ADMIN_PASSWORD);
    await type_into(driver, { id: "confirm-admin-password" }, E2E_ADMIN_PASSWORD);
    await (await button(driver, "Save password")).click();
  }
  // The password change moves on only once the new password is stored.
  await driver.wait(
    async () => !["/admin/login", "/admin/change-password"].includes(await path_of(driver)),
    10000,
    "admin login failed",
  );
}

/** The stored form of a candidate password, as the program writes it, for rows seeded by tests. */
export function candidate_password_hash(password) {
  const salt = randomBytes(16).toString("hex");
  return `sha256$${salt}$${createHash("sha256").update(`${salt}:${password}`).digest("hex")}`;
}
