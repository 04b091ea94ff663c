import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, it } from "node:test";
import { invoke_from_page, launch_app, start_executable, wait_for_text } from "./harness.mjs";
import { answer_save_dialog } from "./save_dialog.mjs";
import { sqlite } from "./sqlite_reader.mjs";
import { wait_for_window_of, windows_of } from "./desktop_session.mjs";

describe("database and files", () => {
  let app;
  let scratch;
  before(async () => {
    app = await launch_app();
    scratch = mkdtempSync(join(tmpdir(), "kesto-save-"));
  });
  after(async () => {
    await app?.close();
    rmSync(scratch, { recursive: true, force: true });
  });

  it("creates the data folder and a database with all sixteen tables on first start", async () => {
    await wait_for_text(app.driver, "Typing test and practice");
    const file = join(app.data_folder, "typingtest.db");
    assert.ok(existsSync(file));
    const tables = sqlite(
      file,
      "SELECT name FROM sqlite_master WHERE type='table' AND name <> 'sqlite_sequence' ORDER BY name",
    ).split("\n");
    assert.deepEqual(tables, [
      "candidate",
      "candidate_exam",
      "exam_autosave",
      "exam_pause",
      "exam_session",
      "known_seat",
      "practice_master",
      "practice_result",
      "question_paper",
      "result",
      "result_evaluation",
      "seat_identity",
      "settings",
      "test_batch",
      "test_invigilator",
      "test_master",
    ]);
  });

  it("writes the bytes to the path typed into the real save dialog, and nowhere else", async () => {
    const target = join(scratch, "answer sheet अ.pdf");
    const refused = await invoke_from_page(app.driver, "plugin:fs|write_file", {});
    assert.equal(refused.ok, false);

    const dialog = answer_save_dialog(target);
    const saved = await app.driver.executeAsyncScript(
      `const [done] = arguments;
       const host = window.__KESTO_HOST__;
       host.invoke("plugin:dialog|save", { options: { defaultPath: "x.pdf", filters: [{ name: "PDF", extensions: ["pdf"] }] } })
         .then((path) => host.invoke("plugin:fs|write_file", new TextEncoder().encode("%PDF-1.4 tiny"),
                                     { headers: { path: encodeURIComponent(path) } }).then(() => path))
         .then((path) => done({ ok: true, path }), (e) => done({ ok: false, error: String(e) }));`,
    );
    await dialog;
    assert.deepEqual(saved, { ok: true, path: target });
    assert.equal(readFileSync(target, "utf8"), "%PDF-1.4 tiny");

    const elsewhere = join(scratch, "other.pdf");
    const forbidden = await app.driver.executeAsyncScript(
      `const [path, done] = arguments;
       window.__KESTO_HOST__.invoke("plugin:fs|write_file", new Uint8Array([1]), { headers: { path: encodeURIComponent(path) } })
         .then(() => done("written"), (e) => done(String(e)));`,
      elsewhere,
    );
    assert.equal(forbidden, `forbidden path: ${elsewhere}`);
    assert.equal(existsSync(elsewhere), false);
  });
});

describe("a database that cannot be opened at start", () => {
  it("shows why, opens no window of its own and ends with exit code 101", async () => {
    const home = mkdtempSync(join(tmpdir(), "kesto-occupied-"));
    const folder = join(home, "com.kestotypingtool.app");
    writeFileSync(folder, "a plain file where the data folder belongs");
    const run = start_executable({ env: { XDG_DATA_HOME: home } });
    const message = await wait_for_window_of(run, "Kesto Typing Tool cannot start");
    // The program waits in its message, the only window it has: its own window would come after the folder.
    assert.deepEqual(windows_of(run.pid), [message]);
    execFileSync(join(import.meta.dirname, "close_window.py"), [message]);
    const ended = await run.ended;
    const left = readFileSync(folder, "utf8");
    rmSync(home, { recursive: true, force: true });
    assert.equal(ended.code, 101);
    assert.match(
      ended.stderr,
      new RegExp(`^error while running Kesto Typing Tool: cannot use the data folder ${folder}`, "m"),
    );
    assert.equal(left, "a plain file where the data folder belongs");
  });
});
