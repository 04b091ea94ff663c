// Unicode Hindi keyboards in the real program: an answer saved earlier types on as if it had been typed here, and
// only what the layout gives reaches the answer, whatever else the keyboard, the system or the page sends.
import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { wait_for_text } from "./harness.mjs";
import { log_in_candidate, sql } from "./candidate_session.mjs";
import { field_value, find, go_in_page, type_into } from "./page_actions.mjs";
import {
  close_completion_dialog,
  enter_exam,
  finish_early,
  seed_exam,
  typing_area,
  TYPING_AREA,
} from "./exam_actions.mjs";
import { sqlite } from "./sqlite_reader.mjs";
import { box_value as typed_box_value, press_us_keys, wait_for_box_value } from "./key_typing.mjs";
import { program_for_suite } from "./program_suite.mjs";
import { drag_and_drop, window_point } from "./drag_source.mjs";
import { hold_x_key, press_x_keys, release_x_key } from "./x_keys.mjs";

// "भारत एक विशाल देश है।", stored legacy-encoded as every Hindi paper is.
const PAPER = "Hkkjr ,d fo'kky ns'k gSA";

const wait_for_box = (driver, expected) => wait_for_box_value(driver, TYPING_AREA.css, expected);
const box_value = (driver) => typed_box_value(driver, TYPING_AREA.css);

/** A Hindi exam whose test is typed on `keyboard`. */
async function seed_hindi_exam(driver, { keyboard, roll }) {
  const exam = await seed_exam(driver, { language: "Hindi", papers: { Hindi: PAPER }, roll });
  await sql(driver, "UPDATE test_master SET hindi_keyboard = $1 WHERE id = $2", [keyboard, exam.test_id]);
  return exam;
}

/** A Hindi exam on a Unicode keyboard whose attempt was saved with `saved` typed; the candidate resumes it. */
async function resume_saved_attempt(driver, { keyboard, roll, saved }) {
  const exam = await seed_hindi_exam(driver, { keyboard, roll });
  const session_id = await sql(
    driver,
    "INSERT INTO exam_session (candidate_id, test_id, batch_id, start_time, end_time, remaining_seconds, status)" +
      " VALUES ($1, $2, $3, $4, NULL, 1500, 'In Progress')",
    [exam.candidate_id, exam.test_id, exam.batch_id, new Date().toISOString()],
  );
  await sql(
    driver,
    "INSERT INTO exam_autosave (session_id, typed_text, cursor_position, remaining_seconds, saved_at)" +
      " VALUES ($1, $2, $3, 1500, $4)",
    [session_id, saved, saved.length, new Date().toISOString()],
  );
  await log_in_candidate(driver, exam.roll, exam.password);
  await enter_exam(driver, "Start test");
  await wait_for_text(driver, "Resumed the previous attempt with the text and time that were saved.");
  await wait_for_box(driver, saved);
  await (await typing_area(driver)).click();
  return session_id;
}

const session_of = (database, exam) =>
  sqlite(
    database,
    `SELECT id FROM exam_session WHERE candidate_id = ${exam.candidate_id} AND test_id = ${exam.test_id}`,
  );

/** Finishes the exam and returns the text stored as its result, read from the file by sqlite3. */
async function submitted_text(driver, database, session_id) {
  await finish_early(driver);
  await close_completion_dialog(driver);
  return sqlite(database, `SELECT typed_text FROM result WHERE session_id = ${session_id}`);
}

describe("Unicode Hindi keys in the program", () => {
  const suite = program_for_suite("kesto-hindi-keys-");

  it("Remington (GAIL): Backspace takes back the last key of the saved words, the reph first, and typing goes on", async () => {
    const { driver } = suite.app;
    const session_id = await resume_saved_attempt(driver, {
      keyboard: "remington-gail",
      roll: "501",
      saved: "भारत एक धर्म",
    });
    // धर्म is typed / k e Z: the reph key comes last, so it goes first.
    await press_us_keys(driver, "\b");
    await wait_for_box(driver, "भारत एक धम");
    // The aa stroke that makes ध whole goes next, leaving its half letter; then the half letter, then the space.
    await press_us_keys(driver, "\b\b");
    await wait_for_box(driver, "भारत एक ध्");
    await press_us_keys(driver, "\b\b");
    await wait_for_box(driver, "भारत एक");
    // Into the saved word before: its keys were read back too.
    await press_us_keys(driver, "\b");
    await wait_for_box(driver, "भारत ए");
    await press_us_keys(driver, "d /keZ ");
    await wait_for_box(driver, "भारत एक धर्म ");
    // The AltGr layers through the X server: a third-level shift, and the right Alt of a plain US layout.
    press_x_keys("ISO_Level3_Shift+1", "Alt_R+2", "shift+ISO_Level3_Shift+bracketleft");
    await wait_for_box(driver, "भारत एक धर्म १२क्ष");
    assert.equal(await submitted_text(driver, suite.database, session_id), "भारत एक धर्म १२क्ष");
  });

  it("Inscript: Backspace takes back a character of the saved text at a time, and typing goes on", async () => {
    const { driver } = suite.app;
    const session_id = await resume_saved_attempt(driver, { keyboard: "inscript", roll: "502", saved: "भारत क्षमा" });
    await press_us_keys(driver, "\b\b");
    await wait_for_box(driver, "भारत क्ष");
    await press_us_keys(driver, "e");
    await wait_for_box(driver, "भारत क्षा");
    assert.equal(await submitted_text(driver, suite.database, session_id), "भारत क्षा");
  });

  it("Inscript: on a long saved answer the box follows the caret as typing goes on", async () => {
    const { driver } = suite.app;
    const saved = "भारत एक विशाल देश है। ".repeat(120).trimEnd();
    const session_id = await resume_saved_attempt(driver, { keyboard: "inscript", roll: "505", saved });
    await press_us_keys(driver, " Yejl");
    await wait_for_box(driver, `${saved} भारत`);
    const box_in_view = () =>
      driver.executeScript(
        "const box = document.querySelector(arguments[0]);" +
          " return { top: box.scrollTop, bottom: box.scrollHeight - box.clientHeight };",
        TYPING_AREA.css,
      );
    const { top, bottom } = await box_in_view();
    assert.ok(bottom > 0, "the saved answer does not overflow the box");
    assert.ok(top >= bottom - 1, `the box stays at ${top} px, its end at ${bottom} px`);
    assert.equal(await submitted_text(driver, suite.database, session_id), `${saved} भारत`);
  });

  it("Inscript: unused keys, a held key, AltGr chords, an input method and a paste store only the layout's text", async () => {
    const { driver } = suite.app;
    const exam = await seed_hindi_exam(driver, { keyboard: "inscript", roll: "503" });
    // Something on the clipboard, copied as a person would from the login's roll number box.
    await go_in_page(driver, "/candidate/login");
    await type_into(driver, { id: "candidate-roll" }, "975");
    await (await find(driver, { id: "candidate-roll" })).click();
    press_x_keys("ctrl+a", "ctrl+c");
    // Pasting works elsewhere, so the clipboard really holds the words.
    await (await find(driver, { id: "candidate-password" })).click();
    press_x_keys("ctrl+v");
    await driver.wait(
      async () => (await field_value(driver, { id: "candidate-password" })) === "975",
      10000,
      "nothing was copied",
    );
    await log_in_candidate(driver, exam.roll, exam.password);
    await enter_exam(driver, "Start test");
    await driver.executeScript(`
      window.__failures = [];
      window.addEventListener("error", (event) => window.__failures.push(String(event.message)));
      window.addEventListener("unhandledrejection", (event) => window.__failures.push(String(event.reason)));
      window.__pasted = [];
      window.addEventListener("paste", (event) => window.__pasted.push(event.clipboardData.getData("text/plain")), true);`);
    await (await typing_area(driver)).click();

    // The AltGr layers, as a third-level shift and as the right Alt of a plain US layout, with and without Shift.
    press_x_keys("k", "ISO_Level3_Shift+1", "Alt_R+2", "shift+ISO_Level3_Shift+x");
    await wait_for_box(driver, "क१२ॐ");
    // Keys the layout does not use, AltGr and Shift+AltGr on keys without those layers, an Alt shortcut; then ा,
    // which arrives after them all.
    press_x_keys("ISO_Level3_Shift+q", "shift+Alt_R+w", "KP_Add", "KP_1", "alt+k", "e");
    await wait_for_box(driver, "क१२ॐा");

    // A held key repeats as the layout's letter, however often the X server repeats it.
    hold_x_key("k");
    try {
      await driver.wait(async () => /क{4}$/.test(await box_value(driver)), 10000, "the held key never repeated");
    } finally {
      release_x_key("k");
    }
    press_x_keys("s");
    await driver.wait(async () => (await box_value(driver)).endsWith("े"), 10000, "े never came after the held key");
    const held = await box_value(driver);
    assert.match(held, /^क१२ॐाक{4,}े$/);

    // An input method's composition, dispatched as one sends it, committing its text by the editing command.
    const committed = await driver.executeScript(
      `const box = document.querySelector(arguments[0]);
       box.dispatchEvent(new CompositionEvent("compositionstart", { bubbles: true, data: "" }));
       box.dispatchEvent(new KeyboardEvent("keydown", { key: "Process", code: "KeyK", isComposing: true, bubbles: true, cancelable: true }));
       box.dispatchEvent(new CompositionEvent("compositionupdate", { bubbles: true, data: "kya" }));
       document.execCommand("insertText", false, "kya");
       box.dispatchEvent(new CompositionEvent("compositionend", { bubbles: true, data: "kya" }));
       return box.value;`,
      TYPING_AREA.css,
    );
    assert.equal(committed, held, "the composition's text was taken into the box");
    // A paste with the clipboard's keys.
    press_x_keys("ctrl+v");
    await driver
      .wait(
        async () => (await driver.executeScript("return window.__pasted")).includes("975"),
        10000,
        "the paste never reached the box",
      )
      .catch(async (error) =>
        assert.fail(`${error.message}: ${JSON.stringify(await driver.executeScript("return window.__pasted"))}`),
      );
    press_x_keys("k");
    await wait_for_box(driver, `${held}क`);

    assert.deepEqual(await driver.executeScript("return window.__failures"), []);
    const stored = await submitted_text(driver, suite.database, session_of(suite.database, exam));
    assert.equal(stored, `${held}क`);
  });
  it("Inscript: a text dropped on the answer from another program is refused, and nothing of it is stored", async () => {
    const { driver } = suite.app;
    const exam = await seed_hindi_exam(driver, { keyboard: "inscript", roll: "504" });
    await log_in_candidate(driver, exam.roll, exam.password);
    await enter_exam(driver, "Start test");
    await (await typing_area(driver)).click();
    await press_us_keys(driver, "k");
    await wait_for_box(driver, "क");
    await driver.executeScript(`
      window.__dropped = [];
      window.addEventListener("drop", (event) => window.__dropped.push(event.dataTransfer.getData("text/plain")), true);`);
    const box = await driver.executeScript(
      "const r = document.querySelector(arguments[0]).getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2];",
      TYPING_AREA.css,
    );
    await drag_and_drop(driver, ["--text", "dropped words"], window_point(...box.map(Math.round)));
    await driver.wait(
      async () => (await driver.executeScript("return window.__dropped")).includes("dropped words"),
      10000,
      "the drop never reached the answer",
    );
    // ा comes after the drop has been handled.
    await press_us_keys(driver, "e");
    await wait_for_box(driver, "का");
    assert.equal(await submitted_text(driver, suite.database, session_of(suite.database, exam)), "का");
  });
});
