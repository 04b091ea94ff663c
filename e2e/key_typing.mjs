// Typing into a box with WebDriver key presses, written as the US keyboard's characters (as the Hindi keyboards'
// key sequences are), and reading back what the box holds.
import assert from "node:assert/strict";
import { Key } from "selenium-webdriver";

// WebDriver sends a key's physical code, and the Shift key must be held down for a shifted one (an upper-case
// character alone arrives without Shift).
const PLAIN = "`1234567890-=qwertyuiop[]\\asdfghjkl;'zxcvbnm,./ ";
const SHIFTED = '~!@#$%^&*()_+QWERTYUIOP{}|ASDFGHJKL:"ZXCVBNM<>? ';

/** Presses the keys that give these US characters, with Shift where the character needs it; "\b" is Backspace. */
export async function press_us_keys(driver, characters) {
  let actions = driver.actions();
  for (const character of characters) {
    if (character === "\b") {
      actions = actions.sendKeys(Key.BACK_SPACE);
      continue;
    }
    const plain = PLAIN.indexOf(character);
    const shifted = SHIFTED.indexOf(character);
    assert.ok(plain >= 0 || shifted >= 0, `no US key gives ${character}`);
    actions =
      plain >= 0 ? actions.sendKeys(character) : actions.keyDown(Key.SHIFT).sendKeys(PLAIN[shifted]).keyUp(Key.SHIFT);
  }
  await actions.perform();
}

/** The text in the box `css` finds. */
export const box_value = (driver, css) =>
  driver.executeScript("return document.querySelector(arguments[0])?.value", css);

/** Waits until the box holds exactly `expected`; a failure tells what it held. */
export async function wait_for_box_value(driver, css, expected) {
  let held;
  await driver
    .wait(async () => (held = await box_value(driver, css)) === expected, 10000)
    .catch(() => assert.fail(`the typing box held "${held}", never "${expected}"`));
}
