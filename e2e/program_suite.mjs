// One program for a suite of tests: started before them with a scratch folder of the suite's own, closed after.
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before } from "node:test";
import { launch_app } from "./harness.mjs";
import { wait_for_main_menu } from "./exam_actions.mjs";

/** Registers the suite's start and end; the returned object holds `app`, `scratch` and `database` once started. */
export function program_for_suite(scratch_prefix) {
  const suite = { app: null, scratch: null, database: null };
  before(async () => {
    suite.scratch = mkdtempSync(join(tmpdir(), scratch_prefix));
    suite.app = await launch_app();
    suite.database = join(suite.app.data_folder, "typingtest.db");
    await wait_for_main_menu(suite.app.driver);
  });
  after(async () => {
    await suite.app?.close();
    if (suite.scratch) rmSync(suite.scratch, { recursive: true, force: true });
  });
  return suite;
}
