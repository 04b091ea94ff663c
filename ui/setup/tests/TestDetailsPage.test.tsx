// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { cleanup, fireEvent, screen, waitFor, within } from "@testing-library/react";
import { go_to, login_admin, render_routes } from "@/testing/render_routes";
import { use_ready_database } from "@/testing/ready_database";
import { clear_recorded_data } from "@/testing/clear_tables";

afterEach(cleanup);

const field = (label: string) => screen.getByLabelText<HTMLInputElement>(label);
const type = (element: HTMLElement, value: string) => fireEvent.change(element, { target: { value } });
const batch_names = () => screen.queryAllByTestId("batch-card").map((card) => card.querySelector("p")?.textContent);
const start_times = () => screen.queryAllByLabelText<HTMLInputElement>("Start Time");
const end_times = () => screen.queryAllByLabelText<HTMLInputElement>("End Time");
const form_title = () => document.querySelector('[data-slot="card-title"]')?.textContent;
const form_message = () => document.querySelector('[data-slot="card"] [role="alert"] p')?.textContent ?? null;
const all_tests = () => screen.getByText("All Tests").closest<HTMLElement>('[data-slot="card"]')!;
const list_message = () => all_tests().querySelector('[role="alert"] p')?.textContent ?? null;
/** The table's test rows as cell texts, without the actions column. */
const table_rows = () =>
  [...all_tests().querySelectorAll("tbody tr:not([aria-hidden])")]
    .map((row) => [...row.querySelectorAll("td")].map((cell) => cell.textContent))
    .filter((cells) => cells.length > 1)
    .map((cells) => cells.slice(0, -1));
const row_button = (test_name: string, name: string) =>
  within(screen.getByTitle(test_name).closest("tr")!).getByRole("button", { name });

/** Opens the screen and waits for the list of the given number of tests. */
async function open_screen(tests = 0) {
  render_routes(["/"]);
  login_admin(false);
  go_to("/test-details");
  if (tests === 0) screen.getByText("No tests created yet.");
  else await waitFor(() => expect(table_rows()).toHaveLength(tests));
}

function fill_test(name: string, batches: [string, string][], invigilators: [string, string][] = []) {
  type(field("Test Name"), name);
  type(field("Test Date"), "2026-03-14");
  type(field("Duration (minutes)"), "10");
  type(field("Number of Batches"), String(batches.length));
  batches.forEach(([start, end], i) => {
    type(start_times()[i], start);
    type(end_times()[i], end);
  });
  type(field("Number of Invigilators"), String(invigilators.length));
  invigilators.forEach(([name_, post], i) => {
    type(screen.getAllByLabelText("Name")[i], name_);
    type(screen.getAllByLabelText("Designation")[i], post);
  });
}

const press = (name: string) => fireEvent.click(screen.getByRole("button", { name }));

describe("TestDetailsPage with the real host", () => {
  const fixture = use_ready_database();
  const sql = (query: string, values: (string | number)[] = []) => fixture.db.execute(query, values);
  const select = (query: string) => fixture.db.select(query);
  beforeEach(async () => {
    await clear_recorded_data(fixture.db);
  });

  async function stored_test(name: string, mode: string, batches: [string, string, string][]) {
    const { lastInsertId: id } = await sql(
      "INSERT INTO test_master (test_name, test_date, duration_minutes, time_display_mode) VALUES ($1, '2026-01-02', 15, $2)",
      [name, mode],
    );
    const batch_ids: number[] = [];
    for (const [batch_name, start, end] of batches) {
      const { lastInsertId } = await sql(
        "INSERT INTO test_batch (test_id, batch_name, batch_start_time, batch_end_time) VALUES ($1, $2, $3, $4)",
        [id, batch_name, start, end],
      );
      batch_ids.push(lastInsertId);
    }
    return { id, batch_ids };
  }

  it("draws one card per batch by position, keeps times of the batches that stay, and caps the count", async () => {
    await open_screen();
    expect(screen.getByText("No tests created yet.")).toBeTruthy();
    type(field("Number of Batches"), "3");
    expect(batch_names()).toEqual(["Batch One", "Batch Two", "Batch Three"]);
    expect(start_times().map((input) => input.value)).toEqual(["", "", ""]);
    type(start_times()[1], "10:30");
    type(field("Number of Batches"), "2");
    expect(batch_names()).toEqual(["Batch One", "Batch Two"]);
    expect(start_times()[1].value).toBe("10:30");
    type(field("Number of Batches"), "");
    expect(batch_names()).toEqual([]);
    type(field("Number of Batches"), "21");
    expect(batch_names().at(-1)).toBe("Batch 21");

    type(field("Number of Batches"), "5000");
    expect(batch_names()).toHaveLength(50);
    expect(field("Number of Batches").value).toBe("50");
    expect(screen.getByText("A test can have at most 50 batches.")).toBeTruthy();
    type(field("Number of Invigilators"), "2");
    expect(screen.getAllByTestId("invigilator-card").map((card) => card.querySelector("p")?.textContent)).toEqual([
      "Invigilator 1",
      "Invigilator 2",
    ]);
  });

  it("refuses a form that fails a check, then adds the test and empties the form", async () => {
    await open_screen();
    fill_test("Typing Test 1", [
      ["09:00", "10:00"],
      ["10:00", "10:00"],
      ["12:00", "13:00"],
    ]);
    press("Add Test");
    expect(form_message()).toBe("Batch Two: end time must be after start time.");

    type(end_times()[1], "11:00");
    type(field("Number of Invigilators"), "2");
    type(screen.getAllByLabelText("Name")[0], "R. Sharma");
    type(screen.getAllByLabelText("Designation")[0], "Senior Invigilator");
    type(screen.getAllByLabelText("Name")[1], "  ");
    type(screen.getAllByLabelText("Designation")[1], "Clerk ");
    press("Add Test");
    await waitFor(() => expect(table_rows()).toHaveLength(1));
    expect(table_rows()[0].slice(1)).toEqual(["Typing Test 1", "2026-03-14", "10", "MM:SS", "3", "2"]);
    expect(form_message()).toBeNull();
    expect(field("Test Name").value).toBe("");
    expect(batch_names()).toEqual([]);
    expect(await select("SELECT batch_name, batch_start_time, batch_end_time FROM test_batch ORDER BY id")).toEqual([
      { batch_name: "Batch One", batch_start_time: "09:00", batch_end_time: "10:00" },
      { batch_name: "Batch Two", batch_start_time: "10:00", batch_end_time: "11:00" },
      { batch_name: "Batch Three", batch_start_time: "12:00", batch_end_time: "13:00" },
    ]);
    expect(await select("SELECT invigilator_name, post_name FROM test_invigilator ORDER BY id")).toEqual([
      { invigilator_name: "R. Sharma", post_name: "Senior Invigilator" },
      { invigilator_name: "  ", post_name: "Clerk " },
    ]);
  });

  it("edits a stored test under positional batch names, keeping the batch ids", async () => {
    const { id, batch_ids } = await stored_test("Old Test", "percentage", [
      ["Morning", "09:00", "10:00"],
      ["Evening", "17:00", "18:00"],
    ]);
    await open_screen(1);
    expect(table_rows()).toEqual([[String(id), "Old Test", "2026-01-02", "15", "Percentage", "2", "0"]]);
    fireEvent.click(row_button("Old Test", "Edit"));
    await waitFor(() => expect(form_title()).toBe("Edit Test"));
    expect(batch_names()).toEqual(["Batch One", "Batch Two"]);
    expect(field("Duration (minutes)").value).toBe("15");
    type(field("Test Name"), "New Test");
    press("Update Test");
    await waitFor(() => expect(form_title()).toBe("Create New Test"));
    expect(await select("SELECT id, batch_name FROM test_batch ORDER BY id")).toEqual([
      { id: batch_ids[0], batch_name: "Batch One" },
      { id: batch_ids[1], batch_name: "Batch Two" },
    ]);
    await waitFor(() => expect(table_rows()[0].slice(1, 5)).toEqual(["New Test", "2026-01-02", "15", "Percentage"]));

    fireEvent.click(row_button("New Test", "Edit"));
    await waitFor(() => expect(form_title()).toBe("Edit Test"));
    press("Cancel");
    expect(form_title()).toBe("Create New Test");
    expect(field("Test Name").value).toBe("");
  });

  it("stores whether and how much candidates may pause, and reads it back to edit", async () => {
    await open_screen();
    fill_test("Paused Test", [["09:00", "10:00"]]);
    expect(screen.getByLabelText<HTMLInputElement>("Candidates may pause").checked).toBe(true);
    type(field("Maximum pauses"), "2");
    press("Add Test");
    await waitFor(() => expect(table_rows()).toHaveLength(1));
    const pause_columns = () => select("SELECT pause_allowed, pause_max_count, pause_max_minutes FROM test_master");
    expect(await pause_columns()).toEqual([{ pause_allowed: 1, pause_max_count: 2, pause_max_minutes: null }]);

    fireEvent.click(row_button("Paused Test", "Edit"));
    await waitFor(() => expect(field("Maximum pauses").value).toBe("2"));
    expect(field("Total paused minutes").value).toBe("");
    fireEvent.click(screen.getByLabelText("Candidates may pause"));
    expect(screen.queryByLabelText("Maximum pauses")).toBeNull();
    press("Update Test");
    await waitFor(() => expect(form_title()).toBe("Create New Test"));
    expect(await pause_columns()).toEqual([{ pause_allowed: 0, pause_max_count: null, pause_max_minutes: null }]);
  });

  it("refuses to drop a batch that has candidates and keeps the form as typed", async () => {
    const { id, batch_ids } = await stored_test("Busy Test", "mmss", [
      ["Batch One", "09:00", "10:00"],
      ["Batch Two", "10:00", "11:00"],
    ]);
    await sql("INSERT INTO candidate_exam (candidate_id, test_id, batch_id, status) VALUES (1, $1, $2, 'Completed')", [
      id,
      batch_ids[1],
    ]);
    await open_screen(1);
    fireEvent.click(row_button("Busy Test", "Edit"));
    await waitFor(() => expect(form_title()).toBe("Edit Test"));
    type(field("Test Name"), "Renamed");
    type(field("Number of Batches"), "1");
    press("Update Test");
    await waitFor(() =>
      expect(form_message()).toBe(
        "Could not save the test: A batch you removed still has candidates assigned. Move those candidates to another batch first.",
      ),
    );
    expect(form_title()).toBe("Edit Test");
    expect(field("Test Name").value).toBe("Renamed");
    expect(batch_names()).toEqual(["Batch One"]);
    expect(table_rows()[0].slice(1)).toEqual(["Busy Test", "2026-01-02", "15", "MM:SS", "2", "0"]);
  });

  it("refuses to delete a test with two candidates, and deleting the test in the form empties the form", async () => {
    const busy = await stored_test("Busy Test", "mmss", [["Batch One", "09:00", "10:00"]]);
    await stored_test("Spare Test", "mmss", [["Batch One", "09:00", "10:00"]]);
    for (const candidate_id of [1, 2]) {
      await sql("INSERT INTO candidate_exam (candidate_id, test_id, batch_id, status) VALUES ($1, $2, $3, NULL)", [
        candidate_id,
        busy.id,
        busy.batch_ids[0],
      ]);
    }
    await open_screen(2);
    fireEvent.click(row_button("Busy Test", "Delete"));
    expect(screen.getByRole("alertdialog").textContent).toContain(
      '"Busy Test" with its batches and invigilators will be removed. This cannot be undone.',
    );
    fireEvent.click(within(screen.getByRole("alertdialog")).getByRole("button", { name: "Delete" }));
    await waitFor(() =>
      expect(list_message()).toBe(
        "This test has 2 candidates assigned. Delete or move them in Candidate Details first.",
      ),
    );
    await waitFor(() => expect(screen.queryByRole("alertdialog")).toBeNull());
    expect(table_rows()).toHaveLength(2);

    fireEvent.click(row_button("Spare Test", "Edit"));
    await waitFor(() => expect(form_title()).toBe("Edit Test"));
    fireEvent.click(row_button("Spare Test", "Delete"));
    fireEvent.click(within(screen.getByRole("alertdialog")).getByRole("button", { name: "Delete" }));
    await waitFor(() => expect(table_rows()).toHaveLength(1));
    expect(list_message()).toBeNull();
    expect(form_title()).toBe("Create New Test");
  });

  it("shows database failures with their leads and keeps the form as typed", async () => {
    await sql("ALTER TABLE test_master RENAME TO test_master_away");
    try {
      render_routes(["/"]);
      login_admin(false);
      go_to("/test-details");
      await waitFor(() => expect(list_message()).toMatch(/^Could not load tests: .*no such table: test_master/));
      fill_test("Typing Test 1", [["09:00", "10:00"]], [["A", "B"]]);
      press("Add Test");
      await waitFor(() => expect(form_message()).toMatch(/^Could not save the test: .*no such table: test_master/));
      expect(field("Test Name").value).toBe("Typing Test 1");
      expect(start_times()[0].value).toBe("09:00");
      expect(screen.getByRole("button", { name: "Add Test" })).toHaveProperty("disabled", false);
    } finally {
      await sql("ALTER TABLE test_master_away RENAME TO test_master");
    }
  });
});
