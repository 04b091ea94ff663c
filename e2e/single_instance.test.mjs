import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { statSync } from "node:fs";
import { join } from "node:path";
import { after, before, describe, it } from "node:test";
import { launch_app, run_executable, start_executable, wait_for_text } from "./harness.mjs";
import {
  focus_nothing,
  focused_window,
  program_processes,
  start_session_bus,
  wait_for_window_of,
  windows_of,
} from "./desktop_session.mjs";

const CLOSE_SCRIPT = join(import.meta.dirname, "close_window.py");

describe("one program per data folder", () => {
  let bus;
  let app;
  before(async () => {
    bus = await start_session_bus();
    app = await launch_app({ env: { DBUS_SESSION_BUS_ADDRESS: bus.address } });
    await wait_for_text(app.driver, "Kesto Typing Tool");
  });
  after(async () => {
    await app?.close();
    bus?.stop();
  });

  it("a second start on the same folder brings the first window to the front and ends", async () => {
    const [first] = program_processes(app.data_home);
    assert.ok(first, "the first copy runs");
    assert.equal(windows_of(first).length, 1);
    focus_nothing();
    assert.notEqual(focused_window().name, "Kesto Typing Tool");

    const second = await run_executable({
      env: { XDG_DATA_HOME: app.data_home, DBUS_SESSION_BUS_ADDRESS: bus.address },
    });
    assert.equal(second.code, 0, second.stderr);
    assert.deepEqual(program_processes(app.data_home), [first]);
    assert.equal(windows_of(first).length, 1);
    await app.driver.wait(() => focused_window().name === "Kesto Typing Tool", 5000, "the first window never came up");
    assert.equal(focused_window().id, windows_of(first)[0]);
    // The first copy goes on serving its page.
    await wait_for_text(app.driver, "Kesto Typing Tool");
  });

  it("a copy that is not told of the first one shows why it cannot start, takes no lock and writes nothing", async () => {
    const database = join(app.data_folder, "typingtest.db");
    const before_run = statSync(database);
    // No session bus: the single-instance mechanism cannot see the first copy, as from another user session.
    const env = { XDG_DATA_HOME: app.data_home, DBUS_SESSION_BUS_ADDRESS: "unix:path=/nonexistent" };
    const [first] = program_processes(app.data_home);
    const run = start_executable({ env });
    const message = await wait_for_window_of(run, "Kesto Typing Tool cannot start");
    // The message waits for the person who started the copy; meanwhile nothing is written and no window opens.
    assert.deepEqual(windows_of(run.pid), [message]);
    assert.deepEqual(
      program_processes(app.data_home).sort((a, b) => a - b),
      [first, run.pid].sort((a, b) => a - b),
    );
    assert.equal(statSync(database).mtimeMs, before_run.mtimeMs);
    execFileSync(CLOSE_SCRIPT, [message]);
    const refused = await run.ended;
    assert.equal(refused.code, 101);
    assert.match(
      refused.stderr,
      new RegExp(
        `^error while running Kesto Typing Tool: cannot use the data folder ${app.data_folder}: another copy`,
        "m",
      ),
    );
    const after_run = statSync(database);
    assert.equal(after_run.mtimeMs, before_run.mtimeMs);
    assert.equal(after_run.size, before_run.size);
    assert.deepEqual(program_processes(app.data_home), [first]);
  });
});
