import assert from "node:assert/strict";
import { existsSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, it } from "node:test";
import { BUILT_VERSION, invoke_from_page, launch_app, wait_for_text } from "./harness.mjs";

const DB = "sqlite:typingtest.db";

describe("the bridge's trust boundary and bad input", () => {
  let app;
  let scratch;
  before(async () => {
    app = await launch_app();
    scratch = mkdtempSync(join(tmpdir(), "kesto-trust-"));
    await wait_for_text(app.driver, "Kesto Typing Tool");
  });
  after(async () => {
    await app?.close();
    rmSync(scratch, { recursive: true, force: true });
  });

  it("refuses every call from a frame inside the page, on both roads", async () => {
    const { driver } = app;
    const victim = join(scratch, "victim.db");
    writeFileSync(victim, "live data");
    await driver.executeScript(`
      const frame = document.createElement("iframe");
      frame.id = "intruder";
      frame.setAttribute("sandbox", "allow-scripts");
      frame.addEventListener("load", () => { frame.dataset.loaded = "yes"; });
      document.body.append(frame);`);
    // The frame stays on its own blank document: content of any other kind is a
    // navigation the window refuses, and a driver switched in while that refusal
    // is pending can lose the frame.
    await driver.wait(
      async () => await driver.executeScript(`return document.getElementById("intruder")?.dataset.loaded === "yes"`),
      5000,
    );
    await driver.switchTo().frame(await driver.findElement({ id: "intruder" }));
    let seen;
    try {
      seen = await driver.executeAsyncScript(
        `const [path, done] = arguments;
       (async () => {
         const handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.kesto;
         let message = null;
         if (handler) message = await handler.postMessage(JSON.stringify({ command: "prepare_backup_target", args: { path } }))
           .then((answer) => answer, (error) => "rejected: " + error);
         let fetched;
         try {
           const response = await fetch("ipc://localhost/prepare_backup_target", { method: "POST", body: JSON.stringify({ path }) });
           fetched = response.status + " " + (await response.text());
         } catch (error) {
           fetched = "failed: " + error;
         }
         return { handler: !!handler, bridge: !!window.__KESTO_HOST__, message, fetched };
       })().then(done);`,
        victim,
      );
    } finally {
      // Later tests speak to the page, not the frame.
      await driver.switchTo().defaultContent();
    }
    assert.equal(seen.handler, false);
    assert.equal(seen.bridge, false);
    assert.match(seen.fetched, /^failed: /); // the answer is not for this origin to read
    assert.ok(existsSync(victim), "the frame's call deleted the file");
    // The page itself still calls as before.
    assert.deepEqual(await invoke_from_page(driver, "plugin:app|version"), { ok: true, value: BUILT_VERSION });
  });

  it("reads strings with a lone surrogate on both roads", async () => {
    const { driver } = app;
    for (const headers of [undefined, { "x-road": "ipc" }]) {
      const value = await driver.executeAsyncScript(
        `const [db, headers, done] = arguments;
         window.__KESTO_HOST__.invoke("plugin:sql|select", { db, query: "SELECT $1 AS v", values: ["typed \\ud800 text"] },
                                      headers ? { headers } : undefined)
           .then((rows) => done(rows[0].v), (error) => done("failed: " + error));`,
        DB,
        headers,
      );
      assert.equal(value, "typed \ufffd text", JSON.stringify(headers));
    }
  });

  it("refuses arguments nested 100,000 deep on both roads and keeps running", async () => {
    const { driver } = app;
    const answers = await driver.executeAsyncScript(
      `const [db, done] = arguments;
       const deep = "[".repeat(100000) + "]".repeat(100000);
       const call = '{"command":"plugin:sql|execute","args":{"db":"' + db + '","query":"SELECT 1","values":' + deep + '}}';
       (async () => {
         const message = await new Promise((resolve) => {
           window.addEventListener("kesto-bridge-answer", (event) => {
             if (event.lastEventId === "deep") resolve(JSON.parse(event.data));
           });
           window.dispatchEvent(new MessageEvent("kesto-bridge-call", { data: call, lastEventId: "deep", cancelable: true }));
         });
         const response = await fetch("ipc://localhost/" + encodeURIComponent("plugin:sql|execute"), {
           method: "POST", headers: { "Content-Type": "text/plain" },
           body: '{"db":"' + db + '","query":"SELECT 1","values":' + deep + "}",
         });
         return { message, ipc: { status: response.status, text: await response.json() } };
       })().then(done, (error) => done(String(error)));`,
      DB,
    );
    assert.deepEqual(answers.message, {
      ok: false,
      error: "invalid call: arguments are nested more than 64 levels deep",
    });
    assert.deepEqual(answers.ipc, {
      status: 400,
      text: "invalid JSON body for command plugin:sql|execute: arguments are nested more than 64 levels deep",
    });
    assert.deepEqual(await invoke_from_page(driver, "plugin:app|version"), { ok: true, value: BUILT_VERSION });
  });
});
