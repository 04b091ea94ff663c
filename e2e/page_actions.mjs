// Small steps a person takes in the program's window, for the end-to-end tests.
//
// Every press goes through `press`: the control is looked up afresh, waited for until it is shown, enabled, standing
// still and not covered, clicked, and then the caller's named effect is waited for. A control that a redraw replaced
// between the lookup and the click is looked up again. So no test needs a retry loop or a sleep of its own.
import { pbkdf2Sync, randomBytes } from "node:crypto";
import { Key, until } from "selenium-webdriver";

/** The router may draw a screen a moment after the address changes, so lookups wait for their element. */
export const find = (driver, locator, timeout = 5000) => driver.wait(until.elementLocated(locator), timeout);

export const button_locator = (name, within = "") => ({ xpath: `${within}//button[normalize-space()='${name}']` });

export const button = (driver, name, within = "", timeout = undefined) =>
  find(driver, button_locator(name, within), timeout);

/** How many elements match; a search that meets a redraw mid-way (a stale element) is simply made again. */
export async function count_of(driver, locator) {
  for (let tries = 1; ; tries++) {
    try {
      return (await driver.findElements(locator)).length;
    } catch (error) {
      if (error.name !== "StaleElementReferenceError" || tries >= 5) throw error;
    }
  }
}

// Errors that mean "the page moved under the click", not "the test is wrong": look up and try again.
const REDRAWN = new Set([
  "StaleElementReferenceError",
  "ElementClickInterceptedError",
  "ElementNotInteractableError",
  "NoSuchElementError",
]);

/**
 * Whether the element can take a click now: connected, shown, enabled, with the same box over two painted frames
 * (no fade, slide or layout shift under way) and itself (or a child) at the centre of that box. Scrolls it into the
 * middle of the view first, where no sticky header covers it. Answers "ready" or why not.
 */
const READINESS_SCRIPT = `
  const [element, done] = arguments;
  if (!element.isConnected) return done("detached");
  element.scrollIntoView({ block: "center", inline: "center" });
  // A frame may never come while the view is hidden; a short timer stands in for it.
  const next_frame = () => new Promise((r) => { requestAnimationFrame(() => r()); setTimeout(r, 100); });
  const box = () => { const b = element.getBoundingClientRect(); return [b.left, b.top, b.width, b.height].join(","); };
  (async () => {
    await next_frame();
    const first = box();
    await next_frame();
    if (!element.isConnected) return "detached";
    if (box() !== first) return "moving";
    const b = element.getBoundingClientRect();
    if (b.width === 0 || b.height === 0) return "hidden";
    if (element.disabled || element.getAttribute("aria-disabled") === "true") return "disabled";
    const hit = document.elementFromPoint(b.left + b.width / 2, b.top + b.height / 2);
    if (!hit || !(hit === element || element.contains(hit))) {
      return "covered by " + (hit ? hit.tagName.toLowerCase() + (hit.dataset?.slot ? "[" + hit.dataset.slot + "]" : "") : "nothing");
    }
    // Note where the coming click lands: a click that met a redraw reached something else, or nothing.
    if (!window.__kesto_press_listener) {
      window.__kesto_press_listener = (event) => {
        const press = window.__kesto_press;
        if (press && press.landed === null) press.landed = press.element.contains(event.target);
      };
      window.addEventListener("click", window.__kesto_press_listener, true);
    }
    window.__kesto_press = { element, landed: null };
    return "ready";
  })().then(done, (error) => done(String(error)));`;

async function readiness(driver, element) {
  try {
    return await driver.executeAsyncScript(READINESS_SCRIPT, element);
  } catch (error) {
    if (REDRAWN.has(error.name)) return "detached";
    throw error;
  }
}

/**
 * Whether the last click reached the pressed control: true, false when it reached something else or no click came of
 * it (the control was redrawn between the button going down and up), null when the page that noted it has gone.
 */
async function landed_on_control(driver) {
  try {
    return await driver.executeScript(
      "const press = window.__kesto_press; return press ? press.landed === true : null;",
    );
  } catch {
    return null;
  }
}

const locator_text = (locator) => JSON.stringify(locator);

/** Waits for the effect: a condition the driver can wait on (function of the driver) or nothing. */
async function wait_for_effect(driver, effect, timeout, what) {
  if (!effect) return;
  await driver.wait(() => effect(driver), Math.max(timeout, 1000), `no effect after pressing ${what}`);
}

/**
 * Presses the control that `locator` finds, as a person would, then waits until `effect(driver)` holds.
 * `locator` may also be a function returning the element (looked up again on every try).
 * The effect names what the press does (`path_is("/admin")`, `text_shown("Saved.")`, `dialog_open`, …); pass null
 * only where the next step itself waits for the outcome.
 */
export async function press(driver, locator, effect, { timeout = 10000 } = {}) {
  const deadline = Date.now() + timeout;
  const what = typeof locator === "function" ? "the control" : locator_text(locator);
  let last = "never found";
  for (;;) {
    const left = deadline - Date.now();
    if (left <= 0) throw new Error(`could not press ${what}: ${last}`);
    let element;
    try {
      element =
        typeof locator === "function" ? await locator(driver) : await find(driver, locator, Math.min(left, 5000));
    } catch (error) {
      if (error.name !== "TimeoutError" && !REDRAWN.has(error.name)) throw error;
      last = "not found";
      continue;
    }
    last = await readiness(driver, element);
    if (last !== "ready") continue;
    try {
      await element.click();
    } catch (error) {
      if (!REDRAWN.has(error.name)) throw error;
      last = error.name;
      continue;
    }
    if (effect && (await effect(driver))) return;
    const landed = await landed_on_control(driver);
    if (landed !== false) break;
    last = "the click met a redraw and reached something else";
  }
  await wait_for_effect(driver, effect, deadline - Date.now(), what);
}

/** Presses the button with this text (inside `within`, an XPath, when given); see `press`. */
export const press_button = (driver, name, effect, { within = "", timeout } = {}) =>
  press(driver, button_locator(name, within), effect, { timeout });

// Effects to wait for after a press. Each is a function of the driver that holds once the effect is seen.

const body_text = (driver) => driver.executeScript("return document.body ? document.body.innerText : ''");

export const path_of = async (driver) => new URL(await driver.getCurrentUrl()).pathname;

/** The address shows this path, and its screen is drawn (the old one stays up until the new one's code has come). */
export const path_is = (path) => async (driver) =>
  driver.executeScript(
    "return location.pathname === arguments[0] && document.documentElement.dataset.screen === arguments[0]",
    path,
  );

/** The page shows this text somewhere. */
export const text_shown = (text) => async (driver) => (await body_text(driver)).includes(text);

/** Something matches the locator. */
export const shown = (locator) => async (driver) => (await count_of(driver, locator)) > 0;

/** Nothing matches the locator any more. */
export const gone = (locator) => async (driver) => (await count_of(driver, locator)) === 0;

const DIALOGS = { css: "[role='dialog'], [role='alertdialog']" };
const DIALOGS_AND_OVERLAYS = { css: "[role='dialog'], [role='alertdialog'], [data-slot$='dialog-overlay']" };

/** A dialog is open. */
export const dialog_open = shown(DIALOGS);

/** Every dialog and its fading overlay has gone. */
export const dialogs_closed = gone(DIALOGS_AND_OVERLAYS);

/** Every one of the effects holds. */
export const all_of =
  (...effects) =>
  async (driver) => {
    for (const effect of effects) if (!(await effect(driver))) return false;
    return true;
  };

/** The texts of the messages (alerts) the screen shows now. */
export const alerts = (driver) =>
  driver.executeScript("return [...document.querySelectorAll('[role=alert] p')].map((a) => a.innerText.trim())");

/**
 * Waits until the screen shows a message that is `expected` (a text) or that it matches (a pattern); a failure names
 * the messages shown instead.
 */
export async function wait_for_alert(driver, expected, timeout = 60000) {
  const matches = (text) => (typeof expected === "string" ? text === expected : expected.test(text));
  try {
    await driver.wait(async () => (await alerts(driver)).some(matches), timeout);
  } catch (error) {
    if (error.name !== "TimeoutError") throw error;
    const what = typeof expected === "string" ? `"${expected}"` : String(expected);
    throw new Error(`no alert ${what} within ${timeout} ms; shown: ${JSON.stringify(await alerts(driver))}`);
  }
}

/** Reads the element in one step, looking it up again if a redraw replaced it meanwhile. */
async function read_element(driver, locator, read, timeout = 5000) {
  const deadline = Date.now() + timeout;
  for (;;) {
    try {
      return await read(await find(driver, locator, Math.max(deadline - Date.now(), 1000)));
    } catch (error) {
      if (error.name !== "StaleElementReferenceError" || Date.now() > deadline) throw error;
    }
  }
}

/** Whether the control is enabled now. */
export const is_enabled = (driver, locator) => read_element(driver, locator, (element) => element.isEnabled());

/** The field's current value. */
export const field_value = (driver, locator) =>
  read_element(driver, locator, (element) => element.getAttribute("value"));

/**
 * Opens a choice list with its trigger and picks the option with this text; waits until the list has closed.
 * The list opens as the button goes down and picks as it comes up, so both presses name their effect.
 */
export async function choose_option(driver, trigger, option) {
  const item = { xpath: `//*[@role='option'][normalize-space()='${option}']` };
  await press(driver, trigger, shown(item));
  await press(driver, item, gone({ css: "[role='listbox']" }));
}

/** Waits until every dialog and its fading overlay has gone, so the next click reaches the screen beneath. */
export async function wait_for_dialogs_closed(driver) {
  await driver.wait(dialogs_closed, 10000, "a dialog stayed open");
}

export async function wait_for_path(driver, path) {
  await driver.wait(path_is(path), 10000, `never reached ${path}`);
}

/** Moves inside the page as a link would, so the session in memory survives. */
export async function go_in_page(driver, path) {
  await driver.executeScript(
    `history.pushState(null, "", arguments[0]); window.dispatchEvent(new PopStateEvent("popstate"));`,
    path,
  );
  // The old screen stays up until the new one's code has come: wait for the screen of the address the move
  // ended on (a guard or an unknown path moves on again).
  await driver.wait(
    () => driver.executeScript("return document.documentElement.dataset.screen === location.pathname"),
    30000,
    `the screen of ${path} was never drawn`,
  );
}

/**
 * Empties the field and types the text into it. A field redrawn between the lookup and the typing is looked up and
 * typed into again, from empty.
 */
export async function type_into(driver, locator, text, { timeout = 10000 } = {}) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const field = await find(driver, locator, Math.max(deadline - Date.now(), 1000));
    try {
      await driver.wait(until.elementIsEnabled(field), Math.max(deadline - Date.now(), 1000));
      await field.sendKeys(Key.chord(Key.CONTROL, "a"), Key.BACK_SPACE);
      if (text) await field.sendKeys(text);
      return field;
    } catch (error) {
      if (!REDRAWN.has(error.name) || Date.now() > deadline) throw error;
    }
  }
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
  const signed_in = async (d) => !["/admin/login", "/admin/change-password"].includes(await path_of(d));
  if (stored) {
    // The password is checked before the screen moves on.
    await press_button(driver, "Log in", signed_in);
    return;
  }
  await press_button(driver, "Log in", path_is("/admin/change-password"));
  await type_into(driver, { id: "new-admin-password" }, E2E_ADMIN_PASSWORD);
  await type_into(driver, { id: "confirm-admin-password" }, E2E_ADMIN_PASSWORD);
  // The password change moves on only once the new password is stored.
  await press_button(driver, "Save password", signed_in);
}

/** The stored form of a candidate password, as the program writes it, for rows seeded by tests. */
export function candidate_password_hash(password) {
  const salt = randomBytes(16);
  const key = pbkdf2Sync(password, salt, 600000, 32, "sha256").toString("hex");
  return `pbkdf2-sha256$600000$${salt.toString("hex")}$${key}`;
}
