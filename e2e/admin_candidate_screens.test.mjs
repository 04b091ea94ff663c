import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, it } from "node:test";
import { launch_app, invoke_from_page, wait_for_text } from "./harness.mjs";
import { find, go_in_page, press_button, shown, sign_in_admin, text_shown } from "./page_actions.mjs";
import { answer_save_dialog } from "./save_dialog.mjs";
import { text_baselines } from "./text_baselines.mjs";

// Many valid rows, then one with every error the checks find: its status is far longer than the others'.
const WRITE_BOOK = `
import sys, openpyxl
book = openpyxl.Workbook()
sheet = book.active
sheet.append(["roll_number", "name_english", "name_hindi", "mobile_number", "place_name", "language",
              "test_name", "batch", "password"])
for i in range(1, 60):
    sheet.append([f"{i:03d}", f"Person {i}", "राम", "9000000000", "Jaipur", "English", "Final Test", "1", "1234"])
sheet.append(["000", "", "", "", "", "english", "No Such Test Anywhere At All", "9", "12"])
book.save(sys.argv[1])
`;

async function sql(driver, query, values = []) {
  const reply = await invoke_from_page(driver, "plugin:sql|execute", { db: "sqlite:typingtest.db", query, values });
  assert.ok(reply.ok, reply.error);
  return reply.value;
}

// The backdrop of the page's outer frame.
const backdrop = (driver) =>
  driver.executeScript(
    `const page = document.querySelector("[data-slot=page]");
     const style = getComputedStyle(page);
     return { image: style.backgroundImage, colour: style.backgroundColor };`,
  );

describe("the admin's candidate screens", () => {
  let app;
  let scratch;
  before(async () => {
    app = await launch_app();
    scratch = mkdtempSync(join(tmpdir(), "kesto-candidate-screens-"));
    await sign_in_admin(app.driver);
    const [, test_id] = await sql(
      app.driver,
      "INSERT INTO test_master (test_name, test_date, duration_minutes, time_display_mode) VALUES ($1, $2, $3, $4)",
      ["Final Test", "2026-12-20", 10, "mmss"],
    );
    const [, batch_id] = await sql(
      app.driver,
      "INSERT INTO test_batch (test_id, batch_name, batch_start_time, batch_end_time) VALUES ($1, $2, $3, $4)",
      [test_id, "Batch One", "09:00", "10:00"],
    );
    const [, candidate_id] = await sql(
      app.driver,
      "INSERT INTO candidate (roll_number, name_english, name_hindi, mobile_number, place_name, batch_id, language) " +
        "VALUES ($1, $2, $3, $4, $5, $6, $7)",
      ["007", "Asha Verma", "आशा", "9000000000", "Jaipur", batch_id, "English"],
    );
    await sql(
      app.driver,
      "INSERT INTO candidate_exam (candidate_id, test_id, batch_id, status) VALUES ($1, $2, $3, $4)",
      [candidate_id, test_id, batch_id, "Not Started"],
    );
  });
  after(async () => {
    await app?.close();
    rmSync(scratch, { recursive: true, force: true });
  });

  it("draw a light slate page; the other screens keep the grey gradient", async () => {
    const { driver } = app;
    for (const [path, slate] of [
      ["/candidate-details", true],
      ["/bulk-candidates", true],
      ["/admin", false],
    ]) {
      await go_in_page(driver, path);
      await find(driver, { css: "[data-slot=page]" });
      const { image, colour } = await backdrop(driver);
      if (slate) {
        assert.equal(image, "none", path);
        assert.match(colour, /^oklch\(0\.98\d* 0\.00\d* 24\d/, path);
      } else {
        assert.match(image, /^linear-gradient/, path);
      }
    }
  });

  it("set a roll number on the same baseline as the rest of its row", async () => {
    const { driver } = app;
    await go_in_page(driver, "/candidate-details");
    const row = await find(driver, { css: "tr[data-candidate-id]" });
    const [roll, ...others] = await text_baselines(driver, row, "td");
    // The name, the Hindi name and the mobile: plain text cells.
    for (const other of others.slice(0, 3)) assert.ok(Math.abs(roll - other) < 1, `roll at ${roll}, text at ${other}`);
  });

  it("keeps a file error when the sample is saved, and says where the sample went", async () => {
    const { driver } = app;
    await go_in_page(driver, "/bulk-candidates");
    const not_a_workbook = join(scratch, "notes.xlsx");
    writeFileSync(not_a_workbook, "plain text, not a workbook");
    await (await find(driver, { id: "bulk-file" })).sendKeys(not_a_workbook);
    const file_error = "Failed to read the Excel file. Please ensure it is a valid .xlsx file.";
    await wait_for_text(driver, file_error);

    const sample = join(scratch, "sample.xlsx");
    const dialog = answer_save_dialog(sample);
    await press_button(driver, "Download Sample Excel", null);
    await dialog;
    await driver.wait(text_shown(`Sample workbook saved to ${sample}`), 10000);
    assert.ok(await text_shown(file_error)(driver), "the file error is still shown");
    assert.ok(existsSync(sample));
  });

  it("shows the whole last row at the first scroll to the end, though its errors are long", async () => {
    const { driver } = app;
    const book = join(scratch, "book.xlsx");
    execFileSync("/usr/bin/python3", ["-c", WRITE_BOOK, book]);
    await go_in_page(driver, "/bulk-candidates");
    await (await find(driver, { id: "bulk-file" })).sendKeys(book);
    await wait_for_text(driver, "60 total rows", 30000);
    await driver.executeScript(
      `const scroller = document.querySelector("[data-slot=table-container]");
       scroller.scrollTop = scroller.scrollHeight;`,
    );
    await driver.wait(shown({ css: "tr[data-row='61']" }), 10000);
    const { row, view } = await driver.executeScript(
      `const scroller = document.querySelector("[data-slot=table-container]");
       return {
         row: scroller.querySelector("tr[data-row='61']").getBoundingClientRect().toJSON(),
         view: scroller.getBoundingClientRect().toJSON(),
       };`,
    );
    assert.ok(row.bottom <= view.bottom + 0.5, `the last row ends at ${row.bottom}, the view at ${view.bottom}`);
  });
});
