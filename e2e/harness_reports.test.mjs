// What the harness says when a wait or a driver command fails: a failed test must say what the screen and the
// program were doing.
import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { launch_app, wait_for_text } from "./harness.mjs";

describe("the harness's failures", () => {
  let app;
  before(async () => {
    app = await launch_app();
    await wait_for_text(app.driver, "Typing test and practice");
  });
  after(() => app?.close());

  it("a text that never shows names the text the screen showed instead", async () => {
    await assert.rejects(wait_for_text(app.driver, "No such words anywhere", 300), (error) => {
      assert.match(error.message, /^page never showed "No such words anywhere" within 300 ms; it showed: /);
      assert.match(error.message, /Typing test and practice/);
      return true;
    });
  });

  it("a driver error with no message names what runs under the driver", async () => {
    // A script that throws nothing is one way to get WebKit's driver to answer "unknown error" with no message.
    await assert.rejects(app.driver.executeScript("throw undefined"), (error) => {
      assert.equal(error.name, "WebDriverError");
      assert.match(error.message, /^the driver answered executeScript with an error and no message; the driver runs;/);
      const running = error.message.match(/running under it: ([^;]*);/)[1];
      assert.match(running, /kesto-typing-to \d+/);
      assert.match(running, /WebKitWebProces \d+/);
      assert.match(error.message, /ended since the session began: nothing;/);
      return true;
    });
    // The session goes on.
    assert.equal(await app.driver.executeScript("return 1 + 1"), 2);
  });
});
