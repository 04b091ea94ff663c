import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { Key } from "selenium-webdriver";
import { BUILT_VERSION, APP_ORIGIN, invoke_from_page, launch_app, wait_for_text } from "./harness.mjs";
import { press } from "./page_actions.mjs";
import { caught_up_with_host } from "./page_state.mjs";

describe("the program starts", () => {
  let app;
  before(async () => {
    app = await launch_app();
  });
  after(() => app?.close());

  it("opens at / with the product title and answers the bridge", async () => {
    const { driver } = app;
    await wait_for_text(driver, "Kesto Typing Tool");
    assert.equal(await driver.getTitle(), "Kesto Typing Tool");
    assert.equal(new URL(await driver.getCurrentUrl()).pathname, "/");
    assert.deepEqual(await invoke_from_page(driver, "plugin:app|version"), { ok: true, value: BUILT_VERSION });
    assert.deepEqual(await invoke_from_page(driver, "plugin:window|title"), { ok: true, value: "Kesto Typing Tool" });
  });

  it("refuses unknown and ungranted commands with a text", async () => {
    const { driver } = app;
    const unknown = await invoke_from_page(driver, "no_such_command");
    assert.equal(unknown.ok, false);
    assert.match(unknown.error, /no_such_command/);
    for (const command of ["plugin:window|set_title", "plugin:process|exit", "plugin:fs|read_file"]) {
      assert.deepEqual(await invoke_from_page(driver, command, {}), {
        ok: false,
        error: `Command ${command} not allowed by ACL`,
      });
    }
  });

  it("refuses bad arguments and keeps running", async () => {
    const { driver } = app;
    const result = await invoke_from_page(driver, "plugin:sql|select", { db: 5, query: "SELECT 1" });
    assert.equal(result.ok, false);
    assert.match(result.error, /`db`/);
    const bad_json = await driver.executeAsyncScript(`const done = arguments[0];
      fetch("ipc://localhost/plugin%3Aapp%7Cversion", { method: "POST", body: "{not json", headers: { "Content-Type": "application/json" } })
        .then(async (r) => done({ status: r.status, text: await r.json() }));`);
    assert.equal(bad_json.status, 400);
    assert.match(bad_json.text, /invalid JSON/);
    const bad_name = await driver.executeAsyncScript(`const done = arguments[0];
      fetch("ipc://localhost/plugin%ZZapp", { method: "POST", body: "{}" }).then(async (r) => done(await r.json()));`);
    assert.match(bad_name, /malformed percent-encoding/);
    // A malformed message sent the way the page's bridge sends its calls.
    const bad_message = await driver.executeAsyncScript(`const done = arguments[0];
      window.addEventListener("kesto-bridge-answer", (event) => {
        if (event.lastEventId === "bad") done(JSON.parse(event.data));
      });
      window.dispatchEvent(new MessageEvent("kesto-bridge-call", { data: "{not json", lastEventId: "bad", cancelable: true }));`);
    assert.equal(bad_message.ok, false);
    assert.match(bad_message.error, /invalid call/);
    assert.deepEqual(await invoke_from_page(driver, "plugin:app|version"), { ok: true, value: BUILT_VERSION });
  });

  it("serves a deep path with the entry page", async () => {
    const { driver } = app;
    await driver.get(`${APP_ORIGIN}/candidate/login`);
    await driver.wait(async () => (await driver.executeScript("return document.readyState")) === "complete", 5000);
    assert.equal(await driver.getTitle(), "Kesto Typing Tool");
    assert.ok(await driver.executeScript("return document.getElementById('root') !== null"));
    await driver.get(`${APP_ORIGIN}/`);
    await wait_for_text(driver, "Kesto Typing Tool");
  });

  it("does not zoom on Ctrl and plus", async () => {
    const { driver } = app;
    const width_before = await driver.executeScript("return window.innerWidth");
    const body = await driver.findElement({ css: "body" });
    await driver.actions().keyDown(Key.CONTROL).sendKeys("+").sendKeys("=").keyUp(Key.CONTROL).perform();
    await body.sendKeys(Key.chord(Key.CONTROL, Key.ADD));
    // The driver hands over keys only once the window has dealt with them; a zoom the host started on them has
    // reached the page before the bridge's answer does.
    await caught_up_with_host(driver);
    assert.equal(await driver.executeScript("return window.innerWidth"), width_before);
  });

  it("hands a Ctrl+click on an https link to the opener, but not a plain in-page link", async () => {
    const { driver } = app;
    await driver.executeScript(`
      window.__opened = [];
      const real = window.__KESTO_HOST__.invoke;
      window.__KESTO_HOST__.invoke = (command, args, options) => {
        if (command === "plugin:opener|open_url") { window.__opened.push(args.url); return Promise.resolve(null); }
        return real(command, args, options);
      };
      for (const [id, href] of [["external", "https://example.org/help"], ["internal", "#section"], ["file", "file:///etc/hostname"]]) {
        const a = document.createElement("a");
        a.id = id; a.href = href; a.textContent = id; a.style.display = "block";
        document.body.prepend(a);
      }`);
    const ctrl_click = async (id) => {
      const link = await driver.findElement({ id });
      await driver.actions().keyDown(Key.CONTROL).click(link).keyUp(Key.CONTROL).perform();
    };
    await ctrl_click("external");
    await ctrl_click("file");
    await press(driver, { id: "internal" }, async (d) => new URL(await d.getCurrentUrl()).hash === "#section");
    assert.deepEqual(await driver.executeScript("return window.__opened"), ["https://example.org/help"]);
  });
});
