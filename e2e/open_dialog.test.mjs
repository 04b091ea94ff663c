import assert from "node:assert/strict";
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, it } from "node:test";
import { invoke_from_page, launch_app, wait_for_text } from "./harness.mjs";
import { answer_open_dialog, answer_open_dialog_with_all_in } from "./open_dialog.mjs";
import { start_session_bus } from "./desktop_session.mjs";

describe("open and folder dialogs", () => {
  let app;
  let bus;
  let scratch;
  before(async () => {
    // The folder's list is read through the accessibility tree, which needs a session bus.
    bus = await start_session_bus();
    app = await launch_app({ env: { DBUS_SESSION_BUS_ADDRESS: bus.address } });
    scratch = mkdtempSync(join(tmpdir(), "kesto open "));
    await wait_for_text(app.driver, "Typing test and practice", 20000);
  });
  after(async () => {
    await app?.close();
    bus?.stop();
    rmSync(scratch, { recursive: true, force: true });
  });

  const open = (options) => invoke_from_page(app.driver, "plugin:dialog|open", { options });

  it("answers a typed file, several files at once, and a folder, each admitted for the centre folder group", async () => {
    const packs = join(scratch, "packs");
    mkdirSync(packs);
    for (const name of ["a.kestopack", "b.kestopack", "notes.txt"]) writeFileSync(join(packs, name), name);

    const one = open({ title: "Import centre pack", filters: [{ name: "Kesto pack", extensions: ["kestopack"] }] });
    await answer_open_dialog("Import centre pack", join(packs, "a.kestopack"));
    assert.deepEqual(await one, { ok: true, value: join(packs, "a.kestopack") });

    const several = open({
      title: "Import results packs",
      multiple: true,
      filters: [{ name: "Kesto pack", extensions: ["kestopack"] }],
    });
    await answer_open_dialog_with_all_in("Import results packs", packs, ["a.kestopack", "b.kestopack"], {
      pid: app.program_pids()[0],
      bus: bus.address,
    });
    const chosen = await several;
    assert.ok(chosen.ok, chosen.error);
    assert.deepEqual([...chosen.value].sort(), [join(packs, "a.kestopack"), join(packs, "b.kestopack")]);

    const folder = open({ title: "Choose the centre folder", directory: true });
    await answer_open_dialog("Choose the centre folder", packs);
    assert.deepEqual(await folder, { ok: true, value: packs });
    const set = await invoke_from_page(app.driver, "plugin:centre|set_folder", { path: packs });
    assert.ok(set.ok, set.error);
    const listed = await invoke_from_page(app.driver, "plugin:centre|list", {});
    assert.deepEqual(listed.value.files.map((file) => file.name).sort(), ["a.kestopack", "b.kestopack"]);
  });
});
