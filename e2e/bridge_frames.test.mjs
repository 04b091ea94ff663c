// Frames made by page script share the page's origin, but the bridge answers only the top frame: a frame's own ipc
// POST, its calls sent as the relay's events, and its attempts to get hold of the bridge's mailbox are refused,
// while the page's bridge keeps working on both roads.
import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { BUILT_VERSION, invoke_from_page, launch_app, wait_for_text } from "./harness.mjs";

const REFUSED = "Command plugin:app|version not allowed by ACL";

// Run inside a frame (or, with `target` the window itself, inside the page): every road a script could take
// without the top frame's bridge.
const ATTEMPTS = `
  const [done] = arguments;
  (async () => {
    const top_window = window.parent;
    const call = JSON.stringify({ command: "plugin:app|version", args: {} });
    const via_event = (target) =>
      new Promise((resolve) => {
        const listener = (event) => {
          if (event.lastEventId === "intruder") {
            target.removeEventListener("kesto-bridge-answer", listener);
            resolve(JSON.parse(event.data));
          }
        };
        target.addEventListener("kesto-bridge-answer", listener);
        const event = new MessageEvent("kesto-bridge-call", { data: call, lastEventId: "intruder", cancelable: true });
        if (target.dispatchEvent(event)) resolve("nobody took the call");
      });
    let fetched;
    try {
      const response = await fetch("ipc://localhost/" + encodeURIComponent("plugin:app|version"), {
        method: "POST",
        headers: { "Content-Type": "text/plain", "x-kesto-bridge-key": "00112233445566778899aabbccddeeff" },
        body: "{}",
      });
      fetched = response.status + " " + (await response.text());
    } catch (error) {
      fetched = "failed";
    }
    // The mailbox is handed over once, at the document's start: asking again shows it to nobody.
    let mailbox = null;
    top_window.addEventListener("kesto-bridge-hello", (event) => (mailbox = event.relatedTarget));
    top_window.dispatchEvent(new Event("kesto-bridge-relay-ready"));
    return {
      own_bridge: !!window.__KESTO_HOST__ && window !== top_window,
      handler: !!(window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.kesto),
      fetched,
      relayed: await via_event(top_window),
      mailbox_seen: mailbox !== null,
    };
  })().then(done, (error) => done("threw: " + error));`;

describe("the bridge answers only the top frame of the main web view", () => {
  let app;
  before(async () => {
    app = await launch_app();
    await wait_for_text(app.driver, "Kesto Typing Tool");
  });
  after(() => app?.close());

  // A srcdoc document is a navigation to about:srcdoc, which the window refuses, so such a frame keeps the blank
  // document of the plain one.
  const frames = [
    ["a plain frame", ""],
    ["a same-origin frame of the program's own page", `frame.src = "/manual";`],
  ];
  for (const [name, setup] of frames) {
    it(`refuses ${name} on both roads`, async () => {
      const { driver } = app;
      await driver.executeScript(`
        document.getElementById("intruder")?.remove();
        const frame = document.createElement("iframe");
        frame.id = "intruder";
        frame.addEventListener("load", () => { frame.dataset.loaded = "yes"; });
        ${setup}
        document.body.append(frame);`);
      await driver.wait(
        async () => await driver.executeScript(`return document.getElementById("intruder")?.dataset.loaded === "yes"`),
        10000,
      );
      await driver.switchTo().frame(await driver.findElement({ id: "intruder" }));
      let seen;
      try {
        seen = await driver.executeAsyncScript(ATTEMPTS);
      } finally {
        await driver.switchTo().defaultContent();
      }
      assert.equal(typeof seen, "object", String(seen));
      assert.equal(seen.own_bridge, false);
      assert.equal(seen.handler, false);
      assert.ok(seen.fetched === "failed" || seen.fetched === `400 ${JSON.stringify(REFUSED)}`, seen.fetched);
      assert.deepEqual(seen.relayed, { ok: false, error: REFUSED });
      assert.equal(seen.mailbox_seen, false);
      await driver.executeScript(`document.getElementById("intruder").remove();`);
    });
  }

  it("refuses the same attempts from the page's own script, while its bridge works on both roads", async () => {
    const { driver } = app;
    const seen = await driver.executeAsyncScript(ATTEMPTS);
    assert.equal(seen.handler, false);
    assert.ok(seen.fetched === "failed" || seen.fetched === `400 ${JSON.stringify(REFUSED)}`, seen.fetched);
    assert.deepEqual(seen.relayed, { ok: false, error: REFUSED });
    assert.equal(seen.mailbox_seen, false);
    assert.deepEqual(await invoke_from_page(driver, "plugin:app|version"), { ok: true, value: BUILT_VERSION });
    const over_ipc = await driver.executeAsyncScript(`const done = arguments[0];
      window.__KESTO_HOST__.invoke("plugin:app|version", {}, { headers: { "x-road": "ipc" } })
        .then((value) => done({ ok: true, value }), (error) => done({ ok: false, error: String(error) }));`);
    assert.deepEqual(over_ipc, { ok: true, value: BUILT_VERSION });
  });
});
