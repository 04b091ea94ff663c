// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { cleanup, configure, fireEvent, screen, waitFor, within } from "@testing-library/react";
import { APP_ROUTES } from "@/app/routes";
import { log_in_candidate } from "@/testing/log_in_candidate";
import { use_ready_database } from "@/testing/ready_database";
import {
  current_path,
  current_session,
  current_state,
  go_to,
  render_routes,
  STAND_IN_ROUTES,
} from "@/testing/render_routes";
import { clear_candidates_and_tests, seed_test } from "@/testing/seed_tests";
import { add_candidate, set_candidate_exam_status } from "@/setup/candidates/candidate_records";

const fixture = use_ready_database();
afterEach(cleanup);
// Each step waits on the real host; a machine busy with other test files can take longer than a second.
configure({ asyncUtilTimeout: 5000 });
beforeEach(() => clear_candidates_and_tests(fixture.db));

const ROUTES = [
  ...APP_ROUTES.filter((route) => route.path !== "/exam" && route.path !== "/candidate/practice"),
  ...STAND_IN_ROUTES,
  { path: "/exam", screen: <p>exam</p>, guard: "candidate" as const },
  { path: "/candidate/practice", screen: <p>practice</p>, guard: "candidate" as const },
];

async function register(change: { name_hindi?: string; place_name?: string; remark?: string } = {}) {
  const test = await seed_test(fixture.db, "March test", 1);
  await add_candidate({
    roll_number: "5",
    name_english: "Asha Verma",
    name_hindi: "",
    mobile_number: "9876543210",
    place_name: "",
    language: "Hindi",
    password: "5072",
    test_id: test.test_id,
    batch_id: test.batch_ids[0],
    ...change,
  });
  const [row] = await fixture.db.select<{ id: number }>("SELECT id FROM candidate_exam");
  return row.id;
}

async function open_home() {
  render_routes(["/", "/candidate/login"], ROUTES);
  await log_in_candidate("5", "5072");
  await waitFor(() => expect(screen.getByRole("heading", { level: 1 }).textContent).toBe("Welcome, Asha Verma"));
}

const details = () =>
  [...document.querySelectorAll("dl > div")].map((pair) => [
    pair.querySelector("dt")?.textContent,
    pair.querySelector("dd")?.textContent,
  ]);
const test_button = () => screen.getByRole<HTMLButtonElement>("button", { name: /test/i });

describe("CandidateDashboard", () => {
  it("shows the details in order, dashes for empty ones", async () => {
    await register({ name_hindi: "आशा" });
    await open_home();
    expect(details()).toEqual([
      ["Roll No.", "005"],
      ["Name", "Asha Verma / आशा"],
      ["Mobile", "9876543210"],
      ["Place", "—"],
      ["Test", "March test"],
      ["Batch", "Batch 1 (09:00–10:00)"],
      ["Medium", "Hindi"],
      ["Remark", "—"],
    ]);
    expect(screen.getByRole("button", { name: "Edit details" })).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Practice" }));
    expect(current_path()).toBe("/candidate/practice");
  });

  it("starts the test after confirmation, handing the row to the exam", async () => {
    await register();
    await open_home();
    expect(test_button().textContent).toBe("Start test");
    fireEvent.click(test_button());
    const dialog = screen.getByRole("alertdialog");
    expect(within(dialog).getByText("Ready to start the test?")).toBeTruthy();
    expect(within(dialog).getByText("March test (Hindi) will start and the timer begins immediately.")).toBeTruthy();
    fireEvent.click(within(dialog).getByRole("button", { name: "Cancel" }));
    await waitFor(() => expect(screen.queryByRole("alertdialog")).toBeNull());
    expect(current_path()).toBe("/candidate");

    fireEvent.click(test_button());
    fireEvent.click(within(screen.getByRole("alertdialog")).getByRole("button", { name: "Start test" }));
    await waitFor(() => expect(current_path()).toBe("/exam"));
    const session = current_session();
    const state = current_state();
    expect(session.role).toBe("candidate");
    expect(state).toEqual({ candidate: session.role === "candidate" ? session.candidate : null });
  });

  it("follows the status stored now each time it opens: resume, then completed", async () => {
    const exam_id = await register();
    await open_home();
    await set_candidate_exam_status(exam_id, "In Progress");
    go_to("/candidate/edit");
    go_to("/candidate");
    await waitFor(() => expect(test_button().textContent).toBe("Resume test"));
    fireEvent.click(test_button());
    const dialog = screen.getByRole("alertdialog");
    expect(within(dialog).getByText("Resume your test?")).toBeTruthy();
    expect(
      within(dialog).getByText(
        "Your earlier attempt was not finished. It continues with the saved text and remaining time.",
      ),
    ).toBeTruthy();
    fireEvent.click(within(dialog).getByRole("button", { name: "Cancel" }));

    await set_candidate_exam_status(exam_id, "Completed");
    go_to("/candidate/edit");
    go_to("/candidate");
    await waitFor(() => expect(test_button().textContent).toBe("Test completed"));
    expect(test_button().disabled).toBe(true);
  });

  it("keeps showing the session's row when the refresh fails", async () => {
    await register();
    await open_home();
    await fixture.db.execute("ALTER TABLE candidate_exam RENAME TO candidate_exam_away");
    try {
      go_to("/candidate/edit");
      go_to("/candidate");
      await waitFor(() =>
        expect(screen.getByRole("alert").textContent).toMatch(/^Could not refresh your details: .*candidate_exam/),
      );
      expect(details()[0]).toEqual(["Roll No.", "005"]);
      expect(test_button().disabled).toBe(false);
    } finally {
      await fixture.db.execute("ALTER TABLE candidate_exam_away RENAME TO candidate_exam");
    }
  });

  it("logs out to the main menu", async () => {
    await register();
    await open_home();
    fireEvent.click(screen.getByRole("button", { name: "Log out" }));
    await waitFor(() => expect(current_session()).toEqual({ role: null }));
    expect(current_path()).toBe("/");
  });
});
