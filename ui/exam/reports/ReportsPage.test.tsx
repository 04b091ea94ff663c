// @vitest-environment jsdom
import { afterEach, beforeAll, beforeEach, describe, expect, it } from "vitest";
import { cleanup, fireEvent, screen, waitFor, within } from "@testing-library/react";
import { current_path, go_to, login_admin, render_routes } from "@/testing/render_routes";
import { use_ready_database } from "@/testing/ready_database";
import { clear_report_tables, seed_assignments, seed_result, seed_test } from "@/testing/seed_exam_results";

afterEach(cleanup);
beforeAll(() => {
  // jsdom lays nothing out: the select scrolls its chosen item into view, and the table draws the rows that fit
  // its scroller's height.
  Element.prototype.scrollIntoView = () => {};
  Object.defineProperty(HTMLElement.prototype, "clientHeight", { configurable: true, get: () => 720 });
  Object.defineProperty(HTMLElement.prototype, "clientWidth", { configurable: true, get: () => 1024 });
});

const button = (name: string) => screen.getByRole<HTMLButtonElement>("button", { name });
const alert_texts = () => screen.queryAllByRole("alert").map((alert) => alert.textContent);
const tiles = () =>
  [...document.querySelectorAll('[data-slot="summary-tile"]')].map((tile) =>
    [...tile.children].map((part) => part.textContent).join(" | "),
  );
const body_rows = () =>
  [...document.querySelectorAll("tbody tr:not([aria-hidden])")].map((row) =>
    [...row.querySelectorAll("td")].map((cell) => cell.textContent),
  );
const roll_numbers = () => body_rows().map((cells) => cells[0]);

async function open_reports(path = "/reports") {
  render_routes(["/"]);
  login_admin(false);
  go_to(path);
  await waitFor(() => expect(screen.queryByText("Loading…")).toBeNull());
}

function choose(label: string, option: string) {
  fireEvent.click(screen.getByLabelText(label));
  fireEvent.click(screen.getByRole("option", { name: option }));
}

const options_of = (label: string) => {
  fireEvent.click(screen.getByLabelText(label));
  const names = screen.getAllByRole("option").map((option) => option.textContent);
  fireEvent.keyDown(screen.getByRole("listbox"), { key: "Escape" });
  return names;
};

describe("ReportsPage with the real host", () => {
  const fixture = use_ready_database();
  beforeEach(async () => {
    await clear_report_tables();
    await fixture.db.execute("DELETE FROM practice_result");
  });

  it("with nothing stored says so, shows empty tiles and offers no export", async () => {
    await open_reports();
    expect(screen.getByRole("heading", { name: "Reports" })).toBeTruthy();
    expect(body_rows()).toEqual([["No exams have been completed yet."]]);
    expect(tiles()).toEqual(["0 | Results", "— | Average net WPM", "— | Best net WPM", "— | Average accuracy"]);
    expect(button("Export to Excel").disabled).toBe(true);
  });

  it("lists the newer test first and filters by test, batch and search", async () => {
    const older = await seed_test("Old Test", ["Batch One", "Batch Two"]);
    const newer = await seed_test("New Test", ["Batch One"]);
    await seed_result({ test_id: older.test_id, batch_id: older.batch_ids[1], roll_number: "003", net_wpm: 20 });
    await seed_result({
      test_id: older.test_id,
      batch_id: older.batch_ids[0],
      roll_number: "002",
      name_english: "RAVI KUMAR",
      place_name: "Ajmer",
      net_wpm: 41.25,
      accuracy_percentage: 97.5,
      typed_text: null,
    });
    await seed_result({ test_id: newer.test_id, batch_id: newer.batch_ids[0], roll_number: "001", net_wpm: 30 });
    await seed_assignments(older.test_id, ["Completed", ...Array(7).fill("Pending")]);

    await open_reports();
    expect(roll_numbers()).toEqual(["001", "002", "003"]);
    const ravi = body_rows()[1];
    expect(ravi.slice(0, 9)).toEqual([
      "002",
      "RAVI KUMARAjmer",
      "Old Test",
      "Batch One",
      "This PC",
      "English",
      "43.3",
      "41.3",
      "97.5%",
    ]);
    const ravi_pdf = within(document.querySelectorAll("tbody tr")[1] as HTMLElement).getByRole("button", {
      name: "PDF",
    });
    expect(ravi_pdf.title).toBe("Typed text was not stored for exams taken before this update");
    expect(
      within(document.querySelectorAll("tbody tr")[0] as HTMLElement).getByRole("button", { name: "PDF" }).title,
    ).toBe("Save PDF");
    expect(tiles()).toEqual([
      "3 | Results",
      "30.4 | Average net WPM",
      "41.3 | Best net WPM",
      "96.5% | Average accuracy",
    ]);
    expect(options_of("Test")).toEqual(["All tests", "New Test", "Old Test"]);
    expect(options_of("Batch")).toEqual(["All batches", "Batch One", "Batch Two"]);

    // The filters are applied in the database: each change shows its rows once they are read.
    choose("Batch", "Batch One");
    await waitFor(() => expect(roll_numbers()).toEqual(["001", "002"]));
    choose("Test", "Old Test");
    // A new test puts the batch back to all.
    await waitFor(() => expect(roll_numbers()).toEqual(["002", "003"]));
    expect(options_of("Batch")).toEqual(["All batches", "Batch One", "Batch Two"]);
    expect(tiles().at(-1)).toBe("3 / 10 | Candidates done");

    fireEvent.change(screen.getByPlaceholderText("Roll no., name or place"), { target: { value: "ravi" } });
    await waitFor(() => expect(roll_numbers()).toEqual(["002"]));
    expect(tiles()).toEqual([
      "1 | Results",
      "41.3 | Average net WPM",
      "41.3 | Best net WPM",
      "3 / 10 | Candidates done",
    ]);
    fireEvent.change(screen.getByPlaceholderText("Roll no., name or place"), { target: { value: "nobody" } });
    await waitFor(() => expect(body_rows()).toEqual([["No results match these filters."]]));
    expect(button("Export to Excel").disabled).toBe(true);
  });

  it("shows a failed load, keeps the lists it had and clears the error on a good refresh", async () => {
    const test = await seed_test("T", ["Batch One"]);
    await seed_result({ test_id: test.test_id, batch_id: test.batch_ids[0], roll_number: "001" });
    await open_reports();
    expect(roll_numbers()).toEqual(["001"]);

    await fixture.db.execute("ALTER TABLE result RENAME TO result_away");
    try {
      fireEvent.click(button("Refresh"));
      await waitFor(() => expect(alert_texts()[0]).toMatch(/^Could not load results: .*result/));
      expect(roll_numbers()).toEqual(["001"]);
    } finally {
      await fixture.db.execute("ALTER TABLE result_away RENAME TO result");
    }
    fireEvent.click(button("Refresh"));
    await waitFor(() => expect(alert_texts()).toEqual([]));
  });

  it("shows why an export or an answer sheet failed", async () => {
    const test = await seed_test("T", ["Batch One"]);
    await seed_result({ test_id: test.test_id, batch_id: test.batch_ids[0], roll_number: "001" });
    await open_reports();

    // The test host has no save dialog, so the save is refused after the workbook is made.
    fireEvent.click(button("Export to Excel"));
    await waitFor(() => expect(alert_texts()).toEqual([expect.stringMatching(/^Could not export: .*dialog/)]));
    // jsdom has no canvas to draw the sheet on.
    fireEvent.click(button("PDF"));
    await waitFor(() =>
      expect(alert_texts()).toEqual([expect.stringMatching(/^Could not create the answer sheet: \S/)]),
    );
    expect(button("PDF").disabled).toBe(false);
  });

  it("marks each row whose answer sheet is being made until that one ends", async () => {
    const test = await seed_test("T", ["Batch One"]);
    await seed_result({ test_id: test.test_id, batch_id: test.batch_ids[0], roll_number: "001" });
    await seed_result({ test_id: test.test_id, batch_id: test.batch_ids[0], roll_number: "002" });
    // Each sheet waits for the fonts; the test lets each one go on its own.
    const waiting: (() => void)[] = [];
    Object.defineProperty(document, "fonts", {
      configurable: true,
      value: {
        load: () => Promise.resolve([]),
        get ready() {
          return new Promise<void>((resolve) => waiting.push(resolve));
        },
      },
    });
    try {
      await open_reports();
      // Once the rows show, the screen readies the faces ahead of any PDF: that wait comes first, and holds no button.
      await waitFor(() => expect(waiting).toHaveLength(1));
      // The answer sheet's button ends the row.
      const pdf_of = (row: number) =>
        [...document.querySelectorAll("tbody tr")[row].querySelectorAll("button")].at(-1) as HTMLButtonElement;
      expect([pdf_of(0).disabled, pdf_of(1).disabled]).toEqual([false, false]);
      fireEvent.click(pdf_of(0));
      await waitFor(() => expect(waiting).toHaveLength(2));
      fireEvent.click(pdf_of(1));
      await waitFor(() => expect(waiting).toHaveLength(3));
      expect([pdf_of(0).disabled, pdf_of(1).disabled]).toEqual([true, true]);

      waiting[0]();
      waiting[1]();
      // jsdom cannot draw the sheet, so the first one fails; the second is still being made.
      await waitFor(() => expect(pdf_of(0).disabled).toBe(false));
      expect(pdf_of(1).disabled).toBe(true);
      waiting[2]();
      await waitFor(() => expect(pdf_of(1).disabled).toBe(false));
      expect(alert_texts()).toEqual([expect.stringMatching(/^Could not create the answer sheet: /)]);
    } finally {
      delete (document as { fonts?: unknown }).fonts;
    }
  });

  it("switches tabs through the address, each a new history entry", async () => {
    await fixture.db.execute(
      `INSERT INTO practice_result (passage_id, passage_title, language, typist_name, duration_seconds,
         elapsed_seconds, gross_wpm, net_wpm, accuracy_percentage, completed_on)
       VALUES (1, 'Office letter', 'English', '', 300, 125, 35.25, 30, 90, '2026-12-13T14:43:05.123Z')`,
    );
    await open_reports();
    fireEvent.click(button("Practice history"));
    expect(current_path()).toBe("/reports");
    expect(await screen.findByText("Practice sessions")).toBeTruthy();
    await waitFor(() => expect(screen.queryByText("Loading…")).toBeNull());
    expect(body_rows()[0].slice(1)).toEqual([
      "—",
      "Office letter",
      "English",
      "02:05 / 05:00",
      "35.3",
      "30.0",
      "90.0%",
    ]);
    expect(button("Practice history").dataset.variant).toBe("default");
    expect(button("Exam results").dataset.variant).toBe("outline");

    go_to(-1);
    expect(await screen.findByText("Export to Excel")).toBeTruthy();
    go_to("/reports?tab=other");
    expect(await screen.findByText("Export to Excel")).toBeTruthy();
    go_to("/reports?tab=practice");
    expect(await screen.findByText("Practice sessions")).toBeTruthy();
    fireEvent.click(button("Exam results"));
    expect(await screen.findByText("Export to Excel")).toBeTruthy();
    fireEvent.click(button("Admin"));
    expect(current_path()).toBe("/admin");
  });

  it("lists the 500 newest attempts, filters them and keeps messages when an export fails", async () => {
    await fixture.db.execute(
      `WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 501)
       INSERT INTO practice_result (passage_id, passage_title, language, typist_name, duration_seconds,
         elapsed_seconds, gross_wpm, net_wpm, accuracy_percentage, completed_on)
       SELECT 1, 'Passage ' || i, 'English', CASE WHEN i % 2 = 0 THEN 'ASHA' ELSE 'Ravi' END, 0, 60, 30, 25, 90,
         '2026-12-13T14:43:05.123Z' FROM n`,
    );
    await open_reports("/reports?tab=practice");
    await waitFor(() => expect(screen.queryByText("Loading…")).toBeNull());
    expect(body_rows()[0].slice(1, 5)).toEqual(["Ravi", "Passage 501", "English", "01:00"]);

    const filter = screen.getByPlaceholderText("Filter by name or passage");
    fireEvent.change(filter, { target: { value: "  passage 50 " } });
    expect(body_rows().map((cells) => cells[2])).toEqual(["Passage 501", "Passage 500", "Passage 50"]);
    fireEvent.click(button("Export"));
    await waitFor(() => expect(alert_texts()).toEqual([expect.stringMatching(/^Could not export: \S/)]));
    fireEvent.click(button("Export"));
    await waitFor(() => expect(alert_texts()).toHaveLength(1));
    fireEvent.change(filter, { target: { value: "nobody" } });
    expect(body_rows()).toEqual([["No practice sessions yet."]]);
    expect(button("Export").disabled).toBe(true);
  });

  it("shows a failed load over an empty table", async () => {
    await fixture.db.execute("ALTER TABLE practice_result RENAME TO practice_away");
    try {
      await open_reports("/reports?tab=practice");
      await waitFor(() => expect(alert_texts()).toEqual([expect.stringMatching(/^Could not load practice history: /)]));
      expect(body_rows()).toEqual([["No practice sessions yet."]]);
    } finally {
      await fixture.db.execute("ALTER TABLE practice_away RENAME TO practice_result");
    }
  });
});
