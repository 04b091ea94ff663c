// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { cleanup, fireEvent, screen, waitFor } from "@testing-library/react";
import { APP_ROUTES } from "@/app/routes";
import { current_path, go_to, login_admin, render_routes } from "@/testing/render_routes";
import { use_ready_database } from "@/testing/ready_database";

afterEach(cleanup);

const INCOMPLETE = "Complete the three setup modules before candidates take the test.";
const COMPLETE = "Setup is complete. Candidates can now log in with their roll number and password.";
const MODULE_TITLES = ["Question Paper", "Typing Test Details", "Candidate Details", "Reports"];

const module_button = (title: string) =>
  screen.getByRole<HTMLButtonElement>("button", { name: new RegExp(`^${title}`) });
/** Each module's mark: "Done", "Pending" or null for none. */
const marks = () =>
  Object.fromEntries(
    MODULE_TITLES.map((title) => [
      title,
      module_button(title).querySelector('[data-testid="module-mark"]')?.textContent ?? null,
    ]),
  );

// Screens of other modules that may not be in the route table yet.
const ROUTES = [
  ...APP_ROUTES,
  { path: "/candidate-details", screen: <p>candidates</p> },
  { path: "/reports", screen: <p>reports</p> },
];

async function open_dashboard() {
  render_routes(["/"], ROUTES);
  login_admin(false);
  go_to("/admin");
  await waitFor(() => expect(module_button("Reports").disabled).toBe(false));
}

describe("AdminDashboardPage with the real host", () => {
  const fixture = use_ready_database();
  const sql = (query: string) => fixture.db.execute(query);
  beforeEach(async () => {
    for (const table of ["question_paper", "test_master", "candidate"]) await sql(`DELETE FROM ${table}`);
  });

  const PAPER =
    "INSERT INTO question_paper (paper_name, language, content, created_at) VALUES ('Set A', 'Hindi', 'Hkkjr', '')";
  const TEST =
    "INSERT INTO test_master (test_name, test_date, duration_minutes, time_display_mode) VALUES ('T', '2026-01-01', 10, 'mmss')";
  const CANDIDATE = "INSERT INTO candidate (roll_number, name_english, language) VALUES ('101', 'Asha', 'English')";

  it.each([
    { case: "a new database", rows: [], done: [false, false, false], line: INCOMPLETE },
    { case: "a Hindi paper alone", rows: [PAPER], done: [true, false, false], line: INCOMPLETE },
    { case: "a paper and a test but no candidate", rows: [PAPER, TEST], done: [true, true, false], line: INCOMPLETE },
    // No candidate is assigned and English has no paper: one row of each is enough.
    {
      case: "a paper, a test and a candidate",
      rows: [PAPER, TEST, CANDIDATE],
      done: [true, true, true],
      line: COMPLETE,
    },
  ])("marks $case", async ({ rows, done, line }) => {
    for (const row of rows) await sql(row);
    await open_dashboard();
    expect(marks()).toEqual({
      "Question Paper": done[0] ? "Done" : "Pending",
      "Typing Test Details": done[1] ? "Done" : "Pending",
      "Candidate Details": done[2] ? "Done" : "Pending",
      Reports: null,
    });
    expect(screen.getByText(line)).toBeTruthy();
    expect(screen.getByRole("heading", { level: 1 }).textContent).toBe("Admin");
    expect(screen.queryByRole("button", { name: "Back" })).toBeNull();
    expect(screen.queryByRole("alert")).toBeNull();
  });

  it("checks again when the admin comes back from a set-up screen, and opens each module", async () => {
    await open_dashboard();
    fireEvent.click(module_button("Typing Test Details"));
    expect(current_path()).toBe("/test-details");
    await sql(TEST);
    fireEvent.click(screen.getByRole("button", { name: "Back" }));
    await waitFor(() => expect(marks()["Typing Test Details"]).toBe("Done"));
    for (const [title, path] of [
      ["Question Paper", "/question-paper"],
      ["Candidate Details", "/candidate-details"],
      ["Reports", "/reports"],
    ]) {
      go_to("/admin");
      await waitFor(() => expect(module_button(title).disabled).toBe(false));
      fireEvent.click(module_button(title));
      expect(current_path()).toBe(path);
    }
  });

  it("reports a failed check, leaves every module pending and usable", async () => {
    await sql("ALTER TABLE test_master RENAME TO test_master_away");
    try {
      await sql(PAPER);
      await open_dashboard();
      expect(screen.getByRole("alert").textContent).toMatch(
        /^Could not check setup status: .*no such table: test_master/,
      );
      expect(Object.values(marks())).toEqual(["Pending", "Pending", "Pending", null]);
      expect(screen.getByText(INCOMPLETE)).toBeTruthy();
      expect(screen.queryByRole("button", { name: "Dismiss" })).toBeNull();
    } finally {
      await sql("ALTER TABLE test_master_away RENAME TO test_master");
    }
  });

  it("offers the voluntary password change and logs out", async () => {
    await open_dashboard();
    fireEvent.click(screen.getByRole("button", { name: "Change password" }));
    expect(current_path()).toBe("/admin/change-password");
    go_to("/admin");
    fireEvent.click(screen.getByRole("button", { name: "Log out" }));
    expect(current_path()).toBe("/");
  });
});
