// Steps of a candidate's exam in the program's window, shared by the exam tests and the kill soak.
import assert from "node:assert/strict";
import { wait_for_text } from "./harness.mjs";
import { log_in_candidate, sql } from "./candidate_session.mjs";
import { candidate_password_hash, dialog_open, find, path_is, press_button } from "./page_actions.mjs";
import { answer_save_dialog } from "./save_dialog.mjs";

export const TYPING_AREA = { css: "textarea[aria-label='Typing area']" };

/** Waits for the main menu, which the program draws once its database is migrated. */
export const wait_for_main_menu = (driver) => wait_for_text(driver, "Typing test and practice", 20000);

/** A test with one batch, a question paper for each given language, and one candidate assigned to it. */
export async function seed_exam(
  driver,
  { language = "English", papers = { English: "the quick brown fox" }, minutes = 30, roll = "101", password = "2468" },
) {
  const test_id = await sql(
    driver,
    "INSERT INTO test_master (test_name, test_date, duration_minutes, time_display_mode) VALUES ($1, $2, $3, $4)",
    ["Final Test", "2026-12-20", minutes, "mmss"],
  );
  const batch_id = await sql(
    driver,
    "INSERT INTO test_batch (test_id, batch_name, batch_start_time, batch_end_time) VALUES ($1, $2, $3, $4)",
    [test_id, "Batch One", "09:00", "10:00"],
  );
  for (const [paper_language, content] of Object.entries(papers)) {
    await sql(
      driver,
      "INSERT INTO question_paper (paper_name, language, content, created_at) VALUES ($1, $2, $3, $4)",
      ["Set A", paper_language, content, new Date().toISOString()],
    );
  }
  const { candidate_id, exam_id } = await enrol_candidate(driver, {
    test_id,
    batch_id,
    roll,
    name: "Meera Iyer",
    password,
    language,
  });
  return { test_id, batch_id, candidate_id, exam_id, roll, password };
}

/** Adds a candidate to a test's batch, the exam not started yet. */
export async function enrol_candidate(
  driver,
  { test_id, batch_id, roll, name, password, language = "English", mobile = "9000000001" },
) {
  const candidate_id = await sql(
    driver,
    "INSERT INTO candidate (roll_number, name_english, name_hindi, mobile_number, place_name, batch_id, language," +
      " remark, password_hash) VALUES ($1, $2, '', $3, 'Kota', $4, $5, '', $6)",
    [roll, name, mobile, batch_id, language, candidate_password_hash(password)],
  );
  const exam_id = await sql(
    driver,
    "INSERT INTO candidate_exam (candidate_id, test_id, batch_id, status) VALUES ($1, $2, $3, 'Not Started')",
    [candidate_id, test_id, batch_id],
  );
  return { candidate_id, exam_id };
}

/** On the completed screen, saves the answer sheet to `target` through the native save dialog. */
export async function save_completed_answer_sheet(driver, target) {
  const dialog = answer_save_dialog(target);
  await press_button(driver, "Save Answer Sheet (PDF)", null);
  await dialog;
  await wait_for_text(driver, "Answer sheet saved.", 60000);
}

/** The label of the home's test button: "Start test", "Resume test" or "Test completed". */
export async function test_button_label(driver) {
  const labels = ["Start test", "Resume test", "Test completed"];
  const found = await driver.wait(
    async () => {
      for (const label of labels) {
        if ((await driver.findElements({ xpath: `//button[normalize-space()='${label}']` })).length) return label;
      }
      return false;
    },
    10000,
    "the home shows no test button",
  );
  return found;
}

/** Presses the home's test button and confirms; waits for the exam screen to finish preparing. */
export async function enter_exam(driver, label) {
  await press_button(driver, label, dialog_open);
  await press_button(driver, label, path_is("/exam"), { within: "//*[@role='alertdialog']" });
  // The address changes before the exam screen draws (the old screen stays up while the new one loads), so wait for
  // what only a settled exam screen shows: its typing box, or an error, or a move away from the exam.
  await driver.wait(
    () =>
      driver.executeScript(
        `
        if (location.pathname !== "/exam") return true;
        if (document.body.innerText.includes("Preparing exam...")) return false;
        return document.querySelector(arguments[0]) !== null;`,
        `${TYPING_AREA.css}, [role='alert']`,
      ),
    20000,
    "the exam never finished preparing",
  );
}

/** The typing area once the exam runs. */
export const typing_area = (driver) => find(driver, TYPING_AREA, 10000);

/** Seeds an exam (`options` as seed_exam takes them), logs its candidate in and starts it; gives the seeded ids and
 * the exam's typing box. */
export async function start_seeded_exam(driver, options = {}) {
  const exam = await seed_exam(driver, options);
  await log_in_candidate(driver, exam.roll, exam.password);
  await enter_exam(driver, "Start test");
  return { ...exam, box: await typing_area(driver) };
}

/** The seconds left that a header's text shows. */
export function seconds_left_in(header) {
  const match = /(\d+):(\d\d)\s*left/.exec(header);
  assert.ok(match, `no time in the header: ${header}`);
  return Number(match[1]) * 60 + Number(match[2]);
}

/** The seconds left as the header's timer ring shows them. */
export async function remaining_on_screen(driver) {
  return seconds_left_in(await driver.executeScript("return document.querySelector('header')?.innerText ?? ''"));
}

/** What the exam screen shows at this moment: the typing area's text and the time left, read together. */
export async function exam_screen_state(driver) {
  return driver.executeScript(`
    const header = document.querySelector("header")?.innerText ?? "";
    const match = /(\\d+):(\\d\\d)\\s*left/.exec(header);
    return {
      text: document.querySelector("textarea[aria-label='Typing area']")?.value ?? null,
      remaining: match ? Number(match[1]) * 60 + Number(match[2]) : null,
    };`);
}

/** Presses "Finish Exam" and confirms. */
export async function finish_early(driver) {
  await press_button(driver, "Finish Exam", dialog_open);
  await press_button(driver, "Yes, Finish Now", null, { within: "//*[@role='alertdialog']" });
}

/** Waits for the completion dialog and leaves it with "OK". */
export async function close_completion_dialog(driver) {
  await wait_for_text(driver, "Exam Completed", 20000);
  await press_button(driver, "OK", null, { within: "//*[@role='alertdialog']" });
}
