// One admin PC and two seats, each the real program with a data folder of its own: the set-up travels to the seats
// in a centre pack, the results come back in results packs, through the real file dialogs and a shared folder.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { copyFileSync, existsSync, mkdirSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, it } from "node:test";
import { invoke_from_page, launch_app, wait_for_text } from "./harness.mjs";
import { go_in_page, press_button, sign_in_admin, text_shown, type_into } from "./page_actions.mjs";
import {
  close_completion_dialog,
  enrol_candidate,
  enter_exam,
  exam_screen_state,
  finish_early,
  seed_exam,
  test_button_label,
  typing_area,
  wait_for_main_menu,
} from "./exam_actions.mjs";
import { log_in_candidate } from "./candidate_session.mjs";
import { answer_save_dialog } from "./save_dialog.mjs";
import { answer_open_dialog, answer_open_dialog_with_all_in } from "./open_dialog.mjs";
import { sqlite, sqlite_rows } from "./sqlite_reader.mjs";
import { start_session_bus } from "./desktop_session.mjs";

const database_of = (app) => join(app.data_folder, "typingtest.db");
const seat_id_of = (app) => sqlite(database_of(app), "SELECT seat_id FROM seat_identity");

/** Opens the Centre screen as the admin. */
async function open_centre(driver) {
  await sign_in_admin(driver);
  await go_in_page(driver, "/centre");
  await wait_for_text(driver, "Seats known to this PC", 20000);
}

async function name_seat(driver, name) {
  await type_into(driver, { id: "seat-name" }, name);
  await press_button(driver, "Save name", text_shown("Seat name saved."));
}

/** Presses a pack action that asks where to save, answers the dialog, and waits for the message. */
async function export_pack(driver, action, path, message) {
  await press_button(driver, action, null);
  await answer_save_dialog(path);
  await wait_for_text(driver, `${message} ${path}`, 20000);
}

/** Waits for the Centre screen's message of an import and returns it. */
async function import_message(driver) {
  await wait_for_text(driver, "Imported ", 30000);
  return driver.executeScript(
    "return [...document.querySelectorAll('[role=status],[role=alert]')].map((e) => e.innerText).join('\\n')",
  );
}

/** A candidate takes the exam on a seat: logs in, starts, types, finishes early. */
async function take_exam(driver, roll, password, text) {
  await log_in_candidate(driver, roll, password);
  assert.equal(await test_button_label(driver), "Start test");
  await enter_exam(driver, "Start test");
  await (await typing_area(driver)).sendKeys(text);
  await finish_early(driver);
  await close_completion_dialog(driver);
}

describe("one centre, two seats", () => {
  let admin;
  let seats;
  let bus;
  let scratch;
  before(async () => {
    scratch = mkdtempSync(join(tmpdir(), "kesto centre "));
    // Data folders of the test's own: a seat killed and started again keeps its folder.
    const homes = ["admin", "seat-1", "seat-2"].map((name) => join(scratch, name));
    for (const home of homes) mkdirSync(home);
    // The admin's folder dialog is read through the accessibility tree, which needs a session bus.
    bus = await start_session_bus();
    const env_of = (index) => (index === 0 ? { DBUS_SESSION_BUS_ADDRESS: bus.address } : {});
    [admin, ...seats] = await Promise.all(
      homes.map((data_home, index) => launch_app({ data_home, env: env_of(index) })),
    );
    await Promise.all([admin, ...seats].map((app) => wait_for_main_menu(app.driver)));
  });
  const admin_program = () => ({ pid: admin.program_pids()[0], bus: bus.address });
  after(async () => {
    await Promise.all([admin, ...(seats ?? [])].map((app) => app?.close()));
    bus?.stop();
    rmSync(scratch, { recursive: true, force: true });
  });

  it("carries the set-up out and both results back, once, and refuses an edited pack", async () => {
    const set_up = await seed_exam(admin.driver, { papers: { English: "the quick brown fox" }, roll: "101" });
    await enrol_candidate(admin.driver, {
      ...set_up,
      roll: "102",
      name: "Ravi Das",
      password: "1357",
      mobile: "9000000002",
    });
    await open_centre(admin.driver);
    const centre_pack = join(scratch, "centre.kestopack");
    await export_pack(admin.driver, "Export centre pack", centre_pack, "Centre pack saved to");

    // Names with no common start: the dialog's location field would otherwise complete to it and open that.
    const PACK_NAMES = ["first-seat.kestopack", "second-seat.kestopack"];
    const results_folder = join(scratch, "results");
    mkdirSync(results_folder);
    const candidates = [
      ["101", "2468", "the quick"],
      ["102", "1357", "the quick brown"],
    ];
    for (const [index, seat] of seats.entries()) {
      await open_centre(seat.driver);
      await name_seat(seat.driver, `Seat ${index + 1}`);
      await press_button(seat.driver, "Import centre pack", null);
      await answer_open_dialog("Import centre pack", centre_pack);
      await wait_for_text(seat.driver, `Set-up imported from ${centre_pack}`, 20000);
      const [roll, password, text] = candidates[index];
      await take_exam(seat.driver, roll, password, text);
      await open_centre(seat.driver);
      await export_pack(
        seat.driver,
        "Export results pack",
        join(results_folder, PACK_NAMES[index]),
        "Results pack saved to",
      );
    }

    await go_in_page(admin.driver, "/centre");
    await press_button(admin.driver, "Import results packs", null);
    await answer_open_dialog_with_all_in("Import results packs", results_folder, PACK_NAMES, admin_program());
    assert.match(await import_message(admin.driver), /Imported 2 results from 2 packs; 0 doubled; 0 refused/);
    const stored = () =>
      sqlite_rows(
        database_of(admin),
        "SELECT c.roll_number AS roll, r.seat_id AS seat FROM result r JOIN exam_session s ON s.id = r.session_id" +
          " JOIN candidate c ON c.id = s.candidate_id ORDER BY c.roll_number",
      );
    assert.deepEqual(stored(), [
      { roll: "101", seat: seat_id_of(seats[0]) },
      { roll: "102", seat: seat_id_of(seats[1]) },
    ]);
    await wait_for_text(admin.driver, "Seat 1");
    await wait_for_text(admin.driver, "Seat 2");

    // The report shows each result with its seat.
    await go_in_page(admin.driver, "/reports");
    await wait_for_text(admin.driver, "Ravi Das", 20000);
    const seat_cells = await admin.driver.executeScript(
      "return [...document.querySelectorAll('tbody tr')].map((row) => row.innerText)",
    );
    assert.ok(
      seat_cells.some((row) => row.includes("101") && row.includes("Seat 1")),
      seat_cells.join("\n"),
    );
    assert.ok(
      seat_cells.some((row) => row.includes("102") && row.includes("Seat 2")),
      seat_cells.join("\n"),
    );

    // The same packs again change nothing.
    const before_again = sqlite(database_of(admin), "SELECT COUNT(*), SUM(revision) FROM result");
    await go_in_page(admin.driver, "/centre");
    await wait_for_text(admin.driver, "Seats known to this PC", 20000);
    await press_button(admin.driver, "Import results packs", null);
    await answer_open_dialog_with_all_in("Import results packs", results_folder, PACK_NAMES, admin_program());
    assert.match(await import_message(admin.driver), /Imported 0 results from 2 packs; 2 doubled; 0 refused/);
    assert.equal(sqlite(database_of(admin), "SELECT COUNT(*), SUM(revision) FROM result"), before_again);

    // One score changed on the way: the pack no longer matches its hash and is refused whole.
    const edited_folder = join(scratch, "edited");
    mkdirSync(edited_folder);
    const edited = join(edited_folder, PACK_NAMES[0]);
    copyFileSync(join(results_folder, PACK_NAMES[0]), edited);
    execFileSync("sqlite3", [edited, "UPDATE result SET net_wpm = net_wpm + 10"]);
    const scores_before = sqlite(database_of(admin), "SELECT group_concat(net_wpm) FROM result");
    await go_in_page(admin.driver, "/centre");
    await wait_for_text(admin.driver, "Seats known to this PC", 20000);
    await press_button(admin.driver, "Import results packs", null);
    await answer_open_dialog("Import results packs", edited);
    assert.match(
      await import_message(admin.driver),
      /Imported 0 results from 0 packs; 0 doubled; 1 refused: first-seat\.kestopack: /,
    );
    assert.equal(sqlite(database_of(admin), "SELECT group_concat(net_wpm) FROM result"), scores_before);
  });

  it("moves a candidate from a failed seat to a spare one through the centre folder, with one result in the end", async () => {
    const share = join(scratch, "share");
    mkdirSync(share);
    for (const app of [admin, ...seats]) {
      await sign_in_admin(app.driver);
      await go_in_page(app.driver, "/settings");
      await press_button(app.driver, "Choose folder", null);
      await answer_open_dialog("Choose the centre folder", share);
      await wait_for_text(app.driver, `Centre folder set to ${share}`, 20000);
    }
    // A third candidate joins the test on the admin's PC; the set-up goes to the seats through the folder.
    const [test] = sqlite_rows(database_of(admin), "SELECT test_id, batch_id FROM candidate_exam LIMIT 1");
    await enrol_candidate(admin.driver, {
      ...test,
      roll: "103",
      name: "Anil Rao",
      password: "9753",
      mobile: "9000000003",
    });
    await go_in_page(admin.driver, "/centre");
    await press_button(admin.driver, "Put centre pack in the folder", text_shown("Centre pack saved to"), {
      timeout: 20000,
    });
    for (const seat of seats) {
      await go_in_page(seat.driver, "/admin");
      await press_button(seat.driver, "Update set-up", text_shown("Set-up updated from the centre folder."), {
        timeout: 20000,
      });
    }

    const [failing, spare] = seats;
    await log_in_candidate(failing.driver, "103", "9753");
    await enter_exam(failing.driver, "Start test");
    await (await typing_area(failing.driver)).sendKeys("the quick brown");
    await failing.driver.wait(
      () => sqlite(database_of(failing), "SELECT typed_text FROM exam_autosave") === "the quick brown",
      15000,
      "the typed text was never saved",
    );
    // The seat's minute comes: its results pack reaches the centre folder, as its exam screen writes it.
    const pack = join(share, `results-${seat_id_of(failing)}.kestopack`);
    const written = await invoke_from_page(failing.driver, "plugin:packs|export_results_pack", { path: pack });
    assert.ok(written.ok, written.error);
    for (const pid of failing.program_pids()) process.kill(pid, "SIGKILL");

    // On the spare seat the invigilator opens the dashboard, collects the failed seat's pack; the candidate resumes.
    await go_in_page(spare.driver, "/centre");
    await wait_for_text(spare.driver, "Seats known to this PC", 20000);
    await go_in_page(spare.driver, "/admin");
    await press_button(spare.driver, "Collect results", text_shown("Imported "), { timeout: 30000 });
    await log_in_candidate(spare.driver, "103", "9753");
    await enter_exam(spare.driver, await test_button_label(spare.driver));
    const resumed = await exam_screen_state(spare.driver);
    assert.equal(
      resumed.text,
      "the quick brown",
      await spare.driver.executeScript("return location.pathname + ': ' + document.body.innerText"),
    );
    const moved_session = sqlite(database_of(spare), "SELECT global_id FROM exam_session WHERE status <> 'Completed'");
    await spare.driver.wait(
      () => existsSync(join(share, `moved-${moved_session}.kestomove`)),
      15000,
      "the spare seat left no move notice",
    );
    await (await typing_area(spare.driver)).sendKeys(" fox");
    await finish_early(spare.driver);
    await close_completion_dialog(spare.driver);

    // The failed seat comes back: the attempt has moved and cannot go on there.
    const restarted = await launch_app({ data_home: failing.data_home });
    try {
      await wait_for_main_menu(restarted.driver);
      await log_in_candidate(restarted.driver, "103", "9753");
      await enter_exam(restarted.driver, await test_button_label(restarted.driver));
      await wait_for_text(restarted.driver, "This exam has moved to another seat. Please continue it there.", 20000);
      assert.equal(
        sqlite(
          database_of(restarted),
          `SELECT moved_at IS NOT NULL FROM exam_session WHERE global_id = '${moved_session}'`,
        ),
        "1",
      );
    } finally {
      await restarted.close();
    }

    // The admin's PC collects everything in the folder: one result for the candidate, from the spare seat.
    await go_in_page(spare.driver, "/candidate");
    await go_in_page(admin.driver, "/centre");
    await wait_for_text(admin.driver, "Seats known to this PC", 20000);
    await go_in_page(admin.driver, "/admin");
    await press_button(admin.driver, "Collect results", text_shown("Imported "), { timeout: 30000 });
    assert.deepEqual(
      sqlite_rows(
        database_of(admin),
        "SELECT r.seat_id AS seat FROM result r JOIN exam_session s ON s.id = r.session_id" +
          " JOIN candidate c ON c.id = s.candidate_id WHERE c.roll_number = '103' AND r.superseded_on IS NULL",
      ),
      [{ seat: seat_id_of(spare) }],
    );
  });
});
