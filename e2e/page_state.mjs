// Waits that prove something did NOT happen, without sleeping: each waits for an event that can only come after the
// thing would have happened.
//
// The host and the web page talk over one ordered channel. So once a bridge call made now has been answered, every
// message the host sent the page before it (a reload, a zoom, the answer to a navigation request) has been handled.
import { execFileSync } from "node:child_process";
import { invoke_from_page } from "./harness.mjs";

/** A bridge round trip: afterwards, the page has handled everything the host sent it before. */
export async function caught_up_with_host(driver) {
  const reply = await invoke_from_page(driver, "plugin:app|version");
  if (!reply.ok) throw new Error(`the bridge did not answer: ${reply.error}`);
  // One more task: what the answer's arrival queued behind it has run too.
  await driver.executeAsyncScript("setTimeout(arguments[0], 0)");
}

/**
 * Marks the current document, and notes whether it starts to unload: a navigation the host lets through fires
 * "beforeunload" once it is allowed, a refused one never does.
 */
export async function watch_for_unload(driver) {
  await driver.executeScript(`window.__kesto_unloading = false;
    window.addEventListener("beforeunload", () => { window.__kesto_unloading = true; });`);
}

/** Whether the watched document is still shown and has not begun to unload. */
export async function still_on_watched_page(driver) {
  try {
    return (await driver.executeScript("return window.__kesto_unloading")) === false;
  } catch {
    return false;
  }
}

/** Records every key the page receives, in order, so a test can wait until a key it sent after another arrived. */
export async function log_keys(driver) {
  await driver.executeScript(`window.__kesto_keys = [];
    window.addEventListener("keydown", (event) => window.__kesto_keys.push(event.key), true);`);
}

/**
 * Presses the web view's reload keys (F5, Ctrl+R, Ctrl+Shift+R) in the program's window through the X server, then
 * Shift, and waits until the page has received that last Shift and the host has answered a bridge call made after
 * it: each key reaches the host only after the page, so a reload the host started would have reached the page by
 * then. Call `watch_for_unload` first to see whether one did.
 */
export async function press_reload_keys(driver) {
  await log_keys(driver);
  const xdo = (...args) => execFileSync("xdotool", args, { stdio: "pipe" }).toString().trim();
  xdo("windowfocus", "--sync", xdo("search", "--name", "^Kesto Typing Tool$").split("\n")[0]);
  xdo("key", "F5", "ctrl+r", "ctrl+shift+r", "shift");
  // Ctrl+Shift+R brings one Shift, the last key the second.
  await driver.wait(
    async () =>
      (await driver.executeScript("return window.__kesto_keys")).filter((key) => key === "Shift").length === 2,
    10000,
    "the page never received the last key",
  );
  await caught_up_with_host(driver);
}

/** Waits until the page has received this key (logged by `log_keys`). */
export async function wait_for_key(driver, key, timeout = 10000) {
  await driver.wait(
    async () => (await driver.executeScript("return window.__kesto_keys ?? []")).includes(key),
    timeout,
    `the page never received ${key}`,
  );
}

/**
 * Waits until the screen has drawn what it loads: its fonts and images are in, and two painted frames have passed
 * with nothing in the document changing.
 */
export async function page_settled(driver, timeout = 10000) {
  await driver.wait(
    () =>
      driver.executeAsyncScript(`const done = arguments[0];
        (async () => {
          await document.fonts.ready;
          if (![...document.images].every((image) => image.complete)) return false;
          let changed = false;
          const observer = new MutationObserver(() => (changed = true));
          observer.observe(document.documentElement, { subtree: true, childList: true, attributes: true, characterData: true });
          const frame = () => new Promise((r) => requestAnimationFrame(() => r()));
          await frame();
          await frame();
          observer.disconnect();
          return !changed;
        })().then(done, () => done(false));`),
    timeout,
    "the screen never settled",
  );
}
