// Small steps a person takes in the program's window, for the end-to-end tests.
import { Key, until } from "selenium-webdriver";

/** The router may draw a screen a moment after the address changes, so lookups wait for their element. */
export const find = (driver, locator, timeout = 5000) => driver.wait(until.elementLocated(locator), timeout);

export const button = (driver, name, within = "") =>
  find(driver, { xpath: `${within}//button[normalize-space()='${name}']` });

export const count_of = async (driver, locator) => (await driver.findElements(locator)).length;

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
