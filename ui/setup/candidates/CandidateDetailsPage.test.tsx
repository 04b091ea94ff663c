// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { cleanup, configure, fireEvent, screen, waitFor, within } from "@testing-library/react";
import { verify_password } from "@/foundation/passwords";
import { choose_option, option_names } from "@/testing/choose_option";
import { use_ready_database } from "@/testing/ready_database";
import { current_path, go_to, login_admin, render_routes } from "@/testing/render_routes";
import { clear_candidates_and_tests, seed_test, type SeededTest } from "@/testing/seed_tests";
import { add_candidate, type CandidateInput } from "./candidate_records";
import { FORM_PASSWORD_MESSAGE, REQUIRED_FIELDS_MESSAGE } from "./candidate_form";

const fixture = use_ready_database();
afterEach(cleanup);
// Each step waits on the real host; a machine busy with other test files can take longer than a second.
configure({ asyncUtilTimeout: 5000 });
beforeEach(() => clear_candidates_and_tests(fixture.db));

const field = (label: RegExp) => screen.getByLabelText<HTMLInputElement>(label);
const roll_field = () => field(/^Roll No\./);
const password_field = () => field(/^Password/);
const test_choice = () => screen.getByRole("combobox", { name: "Test" });
const batch_choice = () => screen.getByRole("combobox", { name: "Batch" });
const alert_text = (alert: HTMLElement | null | undefined) => alert?.querySelector("p")?.textContent;
const form_alert = () => alert_text(within(roll_field().form!).queryByRole("alert"));

function type_into(input: HTMLElement, value: string) {
  fireEvent.change(input, { target: { value } });
}

async function open_screen() {
  render_routes(["/"]);
  login_admin(false);
  go_to("/candidate-details");
  await waitFor(() => expect(screen.getByRole("heading", { level: 1 }).textContent).toBe("Candidate Details"));
}

async function open_with_tests(...tests: Array<[string, number]>): Promise<SeededTest[]> {
  const seeded: SeededTest[] = [];
  for (const [name, batches] of tests) seeded.push(await seed_test(fixture.db, name, batches));
  await open_screen();
  // Not by opening the choice: a waitFor callback that changes the page would wake itself forever.
  await waitFor(() => expect(screen.queryByText("Loading…")).toBeNull());
  return seeded;
}

interface Entry {
  roll?: string;
  english?: string;
  mobile?: string;
  test?: string;
  batch?: RegExp;
  password?: string;
}

function fill({ roll, english, mobile, test, batch, password }: Entry) {
  if (roll !== undefined) type_into(roll_field(), roll);
  if (english !== undefined) type_into(field(/^Candidate Name \(English\)/), english);
  if (mobile !== undefined) type_into(field(/^Mobile/), mobile);
  if (test !== undefined) choose_option(test_choice(), test);
  if (batch !== undefined) choose_option(batch_choice(), batch);
  if (password !== undefined) type_into(password_field(), password);
}

// The web view's own required-field check would stop some of these first; the screen's checks are tested here.
function submit() {
  fireEvent.submit(roll_field().form!);
}

const stored = () =>
  fixture.db.select<Record<string, unknown>>(
    "SELECT c.roll_number, c.name_english, c.password_hash, ce.test_id, ce.batch_id, ce.status " +
      "FROM candidate c LEFT JOIN candidate_exam ce ON ce.candidate_id = c.id ORDER BY c.id",
  );

const candidate = (test: SeededTest, change: Partial<CandidateInput> = {}): CandidateInput => ({
  roll_number: "1",
  name_english: "Asha Verma",
  name_hindi: "",
  mobile_number: "9876543210",
  place_name: "Jaipur",
  language: "English",
  password: "5072",
  test_id: test.test_id,
  batch_id: test.batch_ids[0],
  ...change,
});

const table_rows = () => screen.getAllByRole("row").slice(1);
const row_of = (roll: string) => table_rows().find((row) => row.querySelector("td")?.textContent === roll)!;
const wait_for_rows = (count: number) =>
  waitFor(() => expect(table_rows().filter((row) => row.querySelectorAll("td").length > 1)).toHaveLength(count));

describe("CandidateDetailsPage form checks", () => {
  const complete: Entry = { roll: "7", english: "Ravi", mobile: "98", test: "Main test", batch: /^Batch 1/ };

  it.each<[string, Entry, string]>([
    ["roll 000 before everything else", { roll: "000" }, "Roll number cannot be 000"],
    ["roll 12 filled to 012, then the password", { ...complete, roll: "12", password: "12" }, FORM_PASSWORD_MESSAGE],
    ["an English name of spaces", { ...complete, english: "   ", password: "1" }, REQUIRED_FIELDS_MESSAGE],
    ["a mobile of spaces", { ...complete, mobile: "  ", password: "" }, REQUIRED_FIELDS_MESSAGE],
    ["no test", { ...complete, test: undefined, batch: undefined, password: "5072" }, REQUIRED_FIELDS_MESSAGE],
    ["no batch", { ...complete, batch: undefined, password: "5072" }, REQUIRED_FIELDS_MESSAGE],
    ["a two-digit password", { ...complete, password: "50" }, FORM_PASSWORD_MESSAGE],
    ["no password when adding", complete, FORM_PASSWORD_MESSAGE],
  ])("stops at the first failing check: %s", async (_case, entry, message) => {
    await open_with_tests(["Main test", 1]);
    fill(entry);
    submit();
    expect(form_alert()).toBe(message);
    expect(roll_field().value).toBe(entry.roll ?? "");
    expect(await stored()).toEqual([]);
  });

  it("keeps letters and extra digits out of the roll and password fields and fills the roll on leaving", async () => {
    await open_screen();
    type_into(roll_field(), "0a1b2c3");
    expect(roll_field().value).toBe("012");
    type_into(roll_field(), "7x");
    expect(roll_field().value).toBe("7");
    fireEvent.blur(roll_field());
    expect(roll_field().value).toBe("007");
    type_into(password_field(), "50 72 99");
    expect(password_field().value).toBe("5072");
  });

  it("shows the amber note and keeps the submit disabled while there are no tests", async () => {
    await open_screen();
    await waitFor(() => expect(screen.getByText("No tests found. Please create a test in Test Details first.")));
    expect(screen.getByRole<HTMLButtonElement>("button", { name: "Add Candidate" }).disabled).toBe(true);
    expect(screen.getByText("No candidates added yet.")).toBeTruthy();
  });
});

describe("CandidateDetailsPage batch choice", () => {
  it("offers only the chosen test's batches and empties the batch when the test changes", async () => {
    await open_with_tests(["Old", 2], ["Empty", 0], ["New", 1]);
    expect(option_names(test_choice())).toEqual(["New", "Empty", "Old"]);
    expect(batch_choice().hasAttribute("disabled")).toBe(true);
    expect(batch_choice().textContent).toBe("Select test first");

    choose_option(test_choice(), "Old");
    expect(option_names(batch_choice())).toEqual(["Batch 1 (09:00–10:00)", "Batch 2 (09:00–10:00)"]);
    choose_option(batch_choice(), /^Batch 2/);
    expect(batch_choice().textContent).toBe("Batch 2 (09:00–10:00)");

    choose_option(test_choice(), "New");
    expect(batch_choice().textContent).toBe("Select batch");
    choose_option(test_choice(), "Empty");
    expect(screen.getByText("No batches found for this test.")).toBeTruthy();
    expect(option_names(batch_choice())).toEqual([]);
  });

  it("sets test and batch together when editing, and empties the batch after another test is chosen", async () => {
    const [first, second] = [await seed_test(fixture.db, "First", 2), await seed_test(fixture.db, "Second", 1)];
    await add_candidate(candidate(first, { roll_number: "1", batch_id: first.batch_ids[1] }));
    await add_candidate(candidate(first, { roll_number: "2", name_english: "Bina" }));
    await open_screen();
    await wait_for_rows(2);

    for (const [roll, batch] of [
      ["001", "Batch 2 (09:00–10:00)"],
      ["002", "Batch 1 (09:00–10:00)"],
    ]) {
      fireEvent.click(within(row_of(roll)).getByRole("button", { name: "Edit" }));
      expect(test_choice().textContent).toBe("First");
      expect(batch_choice().textContent).toBe(batch);
      choose_option(test_choice(), "Second");
      expect(batch_choice().textContent).toBe("Select batch");
    }
    expect(second.batch_ids).toHaveLength(1);
  });
});

describe("CandidateDetailsPage saving", () => {
  it("adds a candidate with the names as typed, then returns the form to add mode", async () => {
    const [test] = await open_with_tests(["Main test", 2]);
    fill({
      roll: "5",
      english: "  Ravi Kumar ",
      mobile: "98765",
      test: "Main test",
      batch: /^Batch 2/,
      password: "4821",
    });
    choose_option(screen.getByRole("combobox", { name: "Language" }), "Hindi");
    fireEvent.click(screen.getByRole("button", { name: "Add Candidate" }));
    await waitFor(() => expect(row_of("005")).toBeTruthy());
    const [row] = await stored();
    expect(row).toMatchObject({
      roll_number: "005",
      name_english: "  Ravi Kumar ",
      test_id: test.test_id,
      batch_id: test.batch_ids[1],
      status: "Not Started",
    });
    expect(await verify_password("4821", row.password_hash as string)).toBe(true);
    expect(roll_field().value).toBe("");
    expect(screen.getByRole("combobox", { name: "Language" }).textContent).toBe("English");
    expect(within(row_of("005")).getByText("Password set")).toBeTruthy();
  });

  it("edits with an empty password keeping the stored one; Cancel returns to add mode", async () => {
    const test = await seed_test(fixture.db, "Main test", 1);
    await add_candidate(candidate(test));
    const [before] = await stored();
    await open_screen();
    await wait_for_rows(1);
    fireEvent.click(within(row_of("001")).getByRole("button", { name: "Edit" }));
    expect(screen.getByText("Edit Candidate")).toBeTruthy();
    expect(password_field().placeholder).toBe("Leave blank to keep current");
    type_into(field(/^Candidate Name \(English\)/), "Asha V.");
    fireEvent.click(screen.getByRole("button", { name: "Update Candidate" }));
    await waitFor(() => expect(screen.getByRole("button", { name: "Add Candidate" })).toBeTruthy());
    const [after] = await stored();
    expect(after).toEqual({ ...before, name_english: "Asha V." });

    fireEvent.click(within(row_of("001")).getByRole("button", { name: "Edit" }));
    fireEvent.click(screen.getByRole("button", { name: "Cancel" }));
    expect(screen.getByText("Add Candidate", { selector: '[data-slot="card-title"]' })).toBeTruthy();
    expect(roll_field().value).toBe("");
  });

  it("shows a refusal or a database failure as it is and keeps the form as typed", async () => {
    const test = await seed_test(fixture.db, "Main test", 1);
    await add_candidate(candidate(test, { roll_number: "7", name_english: "Ravi" }));
    await open_screen();
    await wait_for_rows(1);
    const error = vi.spyOn(console, "error").mockImplementation(() => {});
    fill({ roll: "7", english: "Mohan", mobile: "1", test: "Main test", batch: /^Batch 1/, password: "1111" });
    fireEvent.click(screen.getByRole("button", { name: "Add Candidate" }));
    await waitFor(() => expect(form_alert()).toBe("Roll number 007 is already used by Ravi in this test."));
    expect(field(/^Candidate Name \(English\)/).value).toBe("Mohan");

    await fixture.db.execute("ALTER TABLE candidate RENAME TO candidate_away");
    try {
      type_into(roll_field(), "8");
      fireEvent.click(screen.getByRole("button", { name: "Add Candidate" }));
      await waitFor(() => expect(form_alert()).toMatch(/no such table: candidate/));
      expect(error).toHaveBeenCalledWith("Failed to save candidate:", expect.anything());
      expect([roll_field().value, password_field().value]).toEqual(["8", "1111"]);
      expect(batch_choice().textContent).toBe("Batch 1 (09:00–10:00)");
    } finally {
      await fixture.db.execute("ALTER TABLE candidate_away RENAME TO candidate");
      error.mockRestore();
    }
  });
});

describe("CandidateDetailsPage list", () => {
  it("sets a row's status and lists it again in the new order", async () => {
    const test = await seed_test(fixture.db, "Main test", 1);
    await add_candidate(candidate(test, { roll_number: "1" }));
    await add_candidate(candidate(test, { roll_number: "2" }));
    await open_screen();
    await wait_for_rows(2);
    const status_of = (roll: string) => within(row_of(roll)).getByRole("combobox");
    expect(status_of("001").className).toContain("bg-slate-100");
    choose_option(status_of("002"), "In Progress");
    await waitFor(() => expect(table_rows()[0].querySelector("td")?.textContent).toBe("002"));
    expect(status_of("002").className).toContain("bg-amber-100");
    expect((await stored()).map((row) => row.status)).toEqual(["Not Started", "In Progress"]);
  });

  it("deletes after confirmation; deleting the candidate being edited returns the form to add mode", async () => {
    const test = await seed_test(fixture.db, "Main test", 1);
    await add_candidate(candidate(test, { roll_number: "1", name_english: "Asha" }));
    await add_candidate(candidate(test, { roll_number: "2", name_english: "Bina" }));
    await open_screen();
    await wait_for_rows(2);
    fireEvent.click(within(row_of("001")).getByRole("button", { name: "Edit" }));
    fireEvent.click(within(row_of("001")).getByRole("button", { name: "Delete" }));
    const dialog = screen.getByRole("alertdialog");
    expect(within(dialog).getByText("Delete this candidate?")).toBeTruthy();
    expect(
      within(dialog).getByText("Asha (Roll No. 001) and any saved exam result will be removed. This cannot be undone."),
    ).toBeTruthy();
    fireEvent.click(within(dialog).getByRole("button", { name: "Delete" }));
    await wait_for_rows(1);
    await waitFor(() => expect(screen.queryByRole("alertdialog")).toBeNull());
    expect(screen.getByRole("button", { name: "Add Candidate" })).toBeTruthy();
    expect((await stored()).map((row) => row.name_english)).toEqual(["Bina"]);
  });

  it("shows a candidate without an assignment with dashes and Not Started", async () => {
    await fixture.db.execute("INSERT INTO candidate (roll_number, name_english, remark) VALUES ('009', 'Lone', $1)", [
      "a remark much longer than the column is wide, to be cut on one line",
    ]);
    await open_screen();
    await wait_for_rows(1);
    const cells = [...row_of("009").querySelectorAll("td")].map((cell) => cell.textContent);
    expect(cells.slice(6, 12)).toEqual([
      "—",
      "—",
      "a remark much longer than the column is wide, to be cut on one line",
      "—",
      "No password",
      "Not Started",
    ]);
    expect(row_of("009").querySelectorAll("td")[8].getAttribute("title")).toMatch(/^a remark much longer/);
  });

  it("shows and edits a long name with quotes, percent signs and control characters unchanged", async () => {
    const test = await seed_test(fixture.db, "Main test", 1);
    const name = `O'Brien "Q" 100% \\ _x_\t\u0001 ${"n".repeat(10_000)}`;
    await add_candidate(candidate(test, { name_english: name }));
    await open_screen();
    await wait_for_rows(1);
    const cell = row_of("001").querySelectorAll("td")[1];
    expect([cell.textContent, cell.getAttribute("title")]).toEqual([name, name]);
    fireEvent.click(within(row_of("001")).getByRole("button", { name: "Edit" }));
    expect(field(/^Candidate Name \(English\)/).value).toBe(name);
  });

  // A busy centre's list takes a moment: until it answers, the screen must not say that nothing is stored.
  it.each([
    { stored: true, note: false },
    { stored: false, note: true },
  ])("says Loading… until the first read answers (candidates stored: $stored)", async ({ stored, note }) => {
    if (stored) await add_candidate(candidate(await seed_test(fixture.db, "Main test", 1)));
    // Every message the table showed, and whether the note that there are no tests showed, from the first frame on.
    const shown = new Set<string>();
    const note_shown = () => screen.queryByText(/^No tests found/) !== null;
    const watch = new MutationObserver(() => {
      for (const cell of document.querySelectorAll("td[colspan]")) shown.add(cell.textContent ?? "");
      if (note_shown()) shown.add("the note");
    });
    watch.observe(document.body, { childList: true, subtree: true, characterData: true });
    try {
      await open_screen();
      await waitFor(() => expect(screen.queryByText("Loading…")).toBeNull());
    } finally {
      watch.disconnect();
    }
    if (stored) await wait_for_rows(1);
    else expect(table_rows().map((row) => row.textContent)).toEqual(["No candidates added yet."]);
    expect([...shown]).toEqual(stored ? ["Loading…"] : ["Loading…", "No candidates added yet.", "the note"]);
    expect([note_shown(), screen.getByRole<HTMLButtonElement>("button", { name: "Add Candidate" }).disabled]).toEqual([
      note,
      note,
    ]);
  });

  it("reports a failed load with its lead", async () => {
    const error = vi.spyOn(console, "error").mockImplementation(() => {});
    await fixture.db.execute("ALTER TABLE test_batch RENAME TO test_batch_away");
    try {
      await open_screen();
      await waitFor(() =>
        expect(screen.getByRole("alert").textContent).toMatch(/^Could not load candidates: .*test_batch/),
      );
      // The failure is told in the red box; the table does not wait on for ever.
      expect(table_rows().map((row) => row.textContent)).not.toEqual(["Loading…"]);
      expect(error).toHaveBeenCalledWith("Failed to load candidates:", expect.anything());
    } finally {
      await fixture.db.execute("ALTER TABLE test_batch_away RENAME TO test_batch");
      error.mockRestore();
    }
  });

  it("goes back to the dashboard", async () => {
    await open_screen();
    fireEvent.click(screen.getByRole("button", { name: "Back" }));
    expect(current_path()).toBe("/admin");
  });
});
