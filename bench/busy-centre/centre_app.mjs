// The probes' start: the program on the busy centre (or an empty database) with the admin signed in, and the way back
// to the main menu between opens.
import { join } from "node:path";
import { launch_app, wait_for_text } from "../../e2e/harness.mjs";
import { go_in_page, sign_in_admin } from "../../e2e/page_actions.mjs";
import { seed_busy_centre } from "./seed.mjs";

const MAIN_MENU = "Typing test and practice";

/** Starts `program` (this build when unset) on a busy database, or an empty one, signed in as the admin. */
export async function open_centre({ program, busy }) {
  const app = await launch_app(program ? { executable: program } : {});
  try {
    const { driver } = app;
    await driver.manage().setTimeouts({ script: 120000 });
    await wait_for_text(driver, MAIN_MENU, 20000);
    if (busy) seed_busy_centre(join(app.data_folder, "typingtest.db"));
    await sign_in_admin(driver);
    return app;
  } catch (error) {
    await app.close();
    throw error;
  }
}

/** Goes back to the main menu and waits until it shows. */
export async function back_to_menu(driver) {
  await go_in_page(driver, "/");
  await wait_for_text(driver, MAIN_MENU);
}
