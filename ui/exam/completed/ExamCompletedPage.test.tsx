// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { cleanup, fireEvent, screen, waitFor } from "@testing-library/react";
import type { CandidateExamRow } from "@/foundation/candidate_exam_row";
import { DEFAULT_ADMIN_PASSWORD } from "@/foundation/admin_credentials";
import type { SqlValue } from "@/platform/database";
import { LEGACY_HINDI_FONT_STACK } from "@/content/languages";
import { current_path, current_session, go_to, login_candidate, render_routes } from "@/testing/render_routes";
import { use_ready_database } from "@/testing/ready_database";
import type { CompletedPageState } from "./completed_state";
import { clear_recorded_data } from "@/testing/clear_tables";

const fixture = use_ready_database();

beforeEach(async () => {
  await clear_recorded_data(fixture.db);
});

afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

async function insert(table: string, row: Record<string, SqlValue>): Promise<number> {
  const columns = Object.keys(row);
  const { lastInsertId } = await fixture.db.execute(
    `INSERT INTO ${table} (${columns.join(", ")}) VALUES (${columns.map((_, i) => `$${i + 1}`).join(", ")})`,
    Object.values(row),
  );
  return lastInsertId;
}

const row = (changes: Partial<CandidateExamRow> = {}): CandidateExamRow => ({
  id: 1,
  roll_number: "007",
  name_english: "Asha Verma",
  name_hindi: "",
  place_name: "",
  mobile_number: "",
  language: "English",
  remark: null,
  exam_id: 1,
  status: "Completed",
  test_id: 1,
  batch_id: 1,
  test_name: "March test",
  batch_name: "Batch One",
  batch_start_time: null,
  batch_end_time: null,
  ...changes,
});

/** A submitted exam stored as the exam screen leaves it; the state the exam hands over. */
async function submitted(language = "English", typed_text = "stored text"): Promise<CompletedPageState> {
  const test_id = await insert("test_master", { test_name: "March test", test_date: "2026-03-14" });
  await insert("test_invigilator", { test_id, invigilator_name: "Ravi", post_name: "Clerk" });
  const candidate = row({ test_id, language });
  const sessionId = await insert("exam_session", { candidate_id: 1, test_id, status: "Completed" });
  await insert("result", { session_id: sessionId, completed_on: "2026-03-14T09:31:00.000Z", typed_text });
  return { candidate, sessionId, typedText: "the cat sat\non the mat" };
}

function open_completed(state?: CompletedPageState) {
  render_routes(["/"]);
  login_candidate(state?.candidate ?? row());
  go_to("/completed", state);
}

// The host answers through a child process: allow for a busy machine.
const SLOW = { timeout: 5000 };

const save_button = () => screen.getByRole<HTMLButtonElement>("button", { name: /Save Answer Sheet \(PDF\)/ });

describe("ExamCompletedPage with the real host", () => {
  it("reached without navigation state: the general confirmation, nothing typed, no saving", async () => {
    open_completed();
    expect(screen.getByRole("heading", { name: "Test Submitted" })).toBeTruthy();
    expect(screen.getByText("The typing test has been recorded.")).toBeTruthy();
    expect(screen.getByText("No text was typed.")).toBeTruthy();
    await waitFor(() => expect(screen.queryByRole("alert")).toBeNull(), SLOW);
    expect(save_button().disabled).toBe(true);
  });

  it("shows the handed-over text in monospace and lets the candidate save once the submission is read", async () => {
    open_completed(await submitted());
    expect(screen.getByText("Thank you, Asha Verma. Your typing test has been recorded.")).toBeTruthy();
    const typed = screen.getByTestId("typed-text");
    expect(typed.textContent).toBe("the cat sat\non the mat");
    expect(typed.className).toMatch(/font-mono/);
    await waitFor(() => expect(save_button().disabled).toBe(false), SLOW);
    expect(screen.queryByRole("alert")).toBeNull();
  });

  it("draws a Hindi candidate's text in the legacy Hindi font", async () => {
    open_completed(await submitted("Hindi"));
    const typed = screen.getByTestId("typed-text");
    expect(typed.style.fontFamily).toBe(LEGACY_HINDI_FONT_STACK.replaceAll("'", '"'));
    expect(typed.style.fontSize).toBe("1.25rem");
    expect(typed.className).not.toMatch(/font-mono/);
  });

  it("reports a submission it cannot read and still offers the save", async () => {
    const state = await submitted();
    const logged = vi.spyOn(console, "error").mockImplementation(() => {});
    await fixture.db.execute("ALTER TABLE result RENAME TO result_away");
    try {
      open_completed(state);
      const alert = await screen.findByRole("alert", {}, SLOW);
      expect(alert.textContent).toMatch(/^Could not load the saved result: .*no such table: result/);
      expect(alert.dataset.tone).toBe("error");
      expect(save_button().disabled).toBe(false);
      expect(logged).toHaveBeenCalledWith("Failed to load completed exam data:", expect.anything());
    } finally {
      await fixture.db.execute("ALTER TABLE result_away RENAME TO result");
    }
  });

  it("leaves only through the admin password, which ends the candidate's session", async () => {
    open_completed(await submitted());
    fireEvent.click(screen.getByRole("button", { name: "Back to Home Screen" }));
    const dialog = await screen.findByRole("dialog", {}, SLOW);
    expect(dialog.textContent).toContain("Invigilator check");
    expect(dialog.textContent).toContain(
      "Ask the invigilator to enter the admin password to close this result and return to the home screen.",
    );
    const field = screen.getByLabelText("Admin password");
    fireEvent.change(field, { target: { value: "wrong" } });
    fireEvent.click(screen.getByRole("button", { name: "Go to home screen" }));
    await screen.findByText("Wrong admin password.", {}, SLOW);
    expect(current_path()).toBe("/completed");
    expect(current_session().role).toBe("candidate");

    fireEvent.change(field, { target: { value: DEFAULT_ADMIN_PASSWORD } });
    fireEvent.click(screen.getByRole("button", { name: "Go to home screen" }));
    await waitFor(() => expect(current_path()).toBe("/"), SLOW);
    expect(current_session().role).toBeNull();
  });
});
