// A host call that stays open longer than WebKit keeps its shared script context for script messages (it lets it go
// after 10 s without one), as a save dialog a person leaves open does, followed by more calls and another such call.
// Answering those calls once made the window process crash inside JavaScriptCore (a freed string left in the new
// context's string table); the program must live on and every answer must reach the page whole.
import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { invoke_from_page, launch_app, wait_for_text } from "./harness.mjs";
import { cancel_save_dialog } from "./save_dialog.mjs";

// WebKit's own idle time for its shared context is 10 s and it gives no sign when it lets the context go, so the
// dialog is held open on the clock, past that time.
const HELD_MS = 11500;
const QUICK_CALLS = 400;
const ROUNDS = 3;

// Starts the save dialog's call in the page; its answer is kept on the window for `held_answer` to read.
const START_HELD_CALL = `
  window.__held_answer = undefined;
  window.__KESTO_HOST__.invoke("plugin:dialog|save", { options: { defaultPath: "late.pdf" } }).then(
    (value) => (window.__held_answer = { ok: true, value }),
    (error) => (window.__held_answer = { ok: false, error: String(error) }));`;

// Quick calls whose answers all differ and run to kilobytes, as an import's batches do; each must come back as sent.
const QUICK_ROUND = `
  const [round, count, done] = arguments;
  (async () => {
    const wrong = [];
    for (let i = 0; i < count; ++i) {
      const text = "round " + round + " call " + i + " " + "\u0905\u0906x".repeat(200 + ((i * 37) % 1500));
      const rows = await window.__KESTO_HOST__.invoke("plugin:sql|select",
        { db: "sqlite:typingtest.db", query: "SELECT $1 AS v", values: [text] });
      if (rows.length !== 1 || rows[0].v !== text) wrong.push(i);
    }
    return wrong;
  })().then(done, (error) => done("threw: " + error));`;

describe("calls answered after WebKit let its script context go", () => {
  let app;
  before(async () => {
    app = await launch_app();
    await wait_for_text(app.driver, "Kesto Typing Tool");
  });
  after(() => app?.close());

  it("keeps the program alive and every answer whole", async () => {
    const { driver } = app;
    for (let round = 0; round < ROUNDS; ++round) {
      const started = Date.now();
      await driver.executeScript(START_HELD_CALL);
      await new Promise((resolve) => setTimeout(resolve, Math.max(0, HELD_MS - (Date.now() - started))));
      await cancel_save_dialog();
      // WebDriver hands back a missing answer as null, never as undefined.
      await driver.wait(
        async () => (await driver.executeScript("return window.__held_answer ?? null")) !== null,
        10000,
      );
      assert.deepEqual(await driver.executeScript("return window.__held_answer"), { ok: true, value: null });
      assert.deepEqual(await driver.executeAsyncScript(QUICK_ROUND, round, QUICK_CALLS), [], `round ${round}`);
    }
    // The window process still answers.
    const version = await invoke_from_page(driver, "plugin:app|version", {});
    assert.equal(version.ok, true);
  });
});
