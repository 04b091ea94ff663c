// A candidate with a test and a batch, stored through the page's own SQL connection, and their login.
import assert from "node:assert/strict";
import { invoke_from_page } from "./harness.mjs";
import {
  candidate_password_hash,
  choose_option,
  find,
  go_in_page,
  path_is,
  press_button,
  type_into,
} from "./page_actions.mjs";

/** Runs one statement through the page's own connection; returns the last inserted id. */
export async function sql(driver, query, values = []) {
  const reply = await invoke_from_page(driver, "plugin:sql|execute", { db: "sqlite:typingtest.db", query, values });
  assert.ok(reply.ok, reply.error);
  const [, last_insert_id] = reply.value;
  return last_insert_id;
}

/** Stores a candidate assigned to a fresh test and batch; returns the candidate's id. */
export async function seed_candidate(driver, { roll, password, name, language = "English" }) {
  const test_id = await sql(
    driver,
    "INSERT INTO test_master (test_name, test_date, duration_minutes, time_display_mode) VALUES ($1, $2, $3, $4)",
    ["Practice Day", "2026-12-20", 10, "mmss"],
  );
  const batch_id = await sql(
    driver,
    "INSERT INTO test_batch (test_id, batch_name, batch_start_time, batch_end_time) VALUES ($1, $2, $3, $4)",
    [test_id, "Batch One", "09:00", "10:00"],
  );
  const candidate_id = await sql(
    driver,
    "INSERT INTO candidate (roll_number, name_english, name_hindi, mobile_number, place_name, batch_id, language, " +
      "password_hash, remark) VALUES ($1, $2, '', '9000000001', 'Kota', $3, $4, $5, '')",
    [roll, name, batch_id, language, candidate_password_hash(password)],
  );
  await sql(driver, "INSERT INTO candidate_exam (candidate_id, test_id, batch_id, status) VALUES ($1, $2, $3, $4)", [
    candidate_id,
    test_id,
    batch_id,
    "Not Started",
  ]);
  return candidate_id;
}

/** Logs in on the login screen as a candidate would and lands on their home. */
export async function log_in_candidate(driver, roll, password) {
  await go_in_page(driver, "/candidate/login");
  await type_into(driver, { id: "candidate-roll" }, roll);
  await type_into(driver, { id: "candidate-password" }, password);
  await press_button(driver, "Log in", path_is("/candidate"));
}

/** A new candidate logged in, their practice started with the time limit `limit`; gives the practice's typing box. */
export async function start_timed_practice(driver, limit = "5 minutes") {
  await seed_candidate(driver, { roll: "102", password: "1357", name: "Ravi Kumar" });
  await log_in_candidate(driver, "102", "1357");
  await press_button(driver, "Practice", path_is("/candidate/practice"));
  await choose_option(driver, { xpath: "//button[@role='combobox']" }, limit);
  await press_button(driver, "Start practice", null);
  return find(driver, { css: "[data-slot=practice-typing-box]" });
}
