// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { cleanup, configure, fireEvent, screen, waitFor, within } from "@testing-library/react";
import { use_ready_database } from "@/testing/ready_database";
import { current_path, current_session, go_to, render_routes } from "@/testing/render_routes";
import { clear_candidates_and_tests, seed_test, type SeededTest } from "@/testing/seed_tests";
import { add_candidate } from "@/setup/candidates/candidate_records";
import { WRONG_CANDIDATE_LOGIN_MESSAGE } from "./CandidateLoginPage";

const fixture = use_ready_database();
afterEach(cleanup);
// Each step waits on the real host; a machine busy with other test files can take longer than a second.
configure({ asyncUtilTimeout: 5000 });
beforeEach(() => clear_candidates_and_tests(fixture.db));

const roll_field = () => screen.getByLabelText<HTMLInputElement>("Roll No.");
const password_field = () => screen.getByLabelText<HTMLInputElement>("Password");
const login_button = () => screen.getByRole<HTMLButtonElement>("button", { name: "Log in" });
const message = () => screen.queryByRole("alert")?.querySelector("p")?.textContent;

async function register(test: SeededTest, roll: string, password: string, name = "Asha Verma") {
  await add_candidate({
    roll_number: roll,
    name_english: name,
    name_hindi: "",
    mobile_number: "9876543210",
    place_name: "",
    language: "English",
    password,
    test_id: test.test_id,
    batch_id: test.batch_ids[0],
  });
}

function fill(roll: string, password: string) {
  fireEvent.change(roll_field(), { target: { value: roll } });
  fireEvent.change(password_field(), { target: { value: password } });
}

async function attempt(roll: string, password: string) {
  fill(roll, password);
  fireEvent.click(login_button());
  await waitFor(() =>
    expect(screen.queryByRole("button", { name: "Log in" })?.hasAttribute("disabled") ?? false).toBe(false),
  );
}

describe("CandidateLoginPage form", () => {
  it("focuses the roll field, filters it and fills it on leaving; Log in waits for both fields", () => {
    render_routes(["/candidate/login"]);
    expect(document.activeElement).toBe(roll_field());
    expect(login_button().disabled).toBe(true);
    fireEvent.change(roll_field(), { target: { value: "5b" } });
    expect(roll_field().value).toBe("5");
    fireEvent.blur(roll_field());
    expect(roll_field().value).toBe("005");
    expect(login_button().disabled).toBe(true);
    fireEvent.change(password_field(), { target: { value: " 12 " } });
    expect(password_field().value).toBe(" 12 ");
    expect(login_button().disabled).toBe(false);
  });

  it("goes home with Home", () => {
    render_routes(["/candidate/login"]);
    fireEvent.click(screen.getByRole("button", { name: "Home" }));
    expect(current_path()).toBe("/");
  });
});

describe("CandidateLoginPage with the real host", () => {
  it("logs in with the roll typed short, in place of the login screen", async () => {
    const test = await seed_test(fixture.db, "March", 1);
    await register(test, "005", "5072");
    render_routes(["/", "/candidate/login"]);
    await attempt("5", "5072");
    await waitFor(() => expect(current_path()).toBe("/candidate"));
    const session = current_session();
    expect(session.role === "candidate" && session.candidate).toMatchObject({ roll_number: "005", test_name: "March" });
    go_to(-1);
    expect(current_path()).toBe("/");
  });

  it.each([
    ["roll 000", "000", "5072", "Roll number cannot be 000"],
    ["a wrong password", "5", "5073", WRONG_CANDIDATE_LOGIN_MESSAGE],
    ["a trailing space", "5", "5072 ", WRONG_CANDIDATE_LOGIN_MESSAGE],
    ["an unknown roll", "6", "5072", WRONG_CANDIDATE_LOGIN_MESSAGE],
  ])("refuses %s and keeps the password", async (_case, roll, password, text) => {
    const test = await seed_test(fixture.db, "March", 1);
    await register(test, "005", "5072");
    render_routes(["/candidate/login"]);
    await attempt(roll, password);
    expect(message()).toBe(text);
    expect(password_field().value).toBe(password);
    expect(current_session()).toEqual({ role: null });
  });

  it("offers the tests of a roll in several, newest first, and logs in with the one chosen", async () => {
    const older = await seed_test(fixture.db, "Older", 1);
    const newer = await seed_test(fixture.db, "Newer", 1);
    await register(older, "1", "5072", "Asha");
    await register(newer, "1", "5072", "Asha V");
    render_routes(["/candidate/login"]);
    await attempt("1", "5072");
    expect(screen.getByText("This roll number is in more than one test. Choose yours:")).toBeTruthy();
    const choices = screen.getAllByRole("button").filter((button) => /Older|Newer/.test(button.textContent ?? ""));
    expect(choices.map((choice) => choice.textContent)).toEqual([
      "NewerAsha V · Batch 1 · Not Started",
      "OlderAsha · Batch 1 · Not Started",
    ]);
    fireEvent.click(within(choices[1]).getByText("Older"));
    await waitFor(() => expect(current_path()).toBe("/candidate"));
    const session = current_session();
    expect(session.role === "candidate" && session.candidate.test_name).toBe("Older");
  });

  it("logs in directly when only one test's password matches", async () => {
    const older = await seed_test(fixture.db, "Older", 1);
    const newer = await seed_test(fixture.db, "Newer", 1);
    await register(older, "1", "1111");
    await register(newer, "1", "2222");
    render_routes(["/candidate/login"]);
    await attempt("1", "1111");
    await waitFor(() => expect(current_path()).toBe("/candidate"));
    const session = current_session();
    expect(session.role === "candidate" && session.candidate.test_name).toBe("Older");
  });

  it("shows a database failure behind its lead", async () => {
    await fixture.db.execute("ALTER TABLE candidate_exam RENAME TO candidate_exam_away");
    try {
      render_routes(["/candidate/login"]);
      await attempt("1", "5072");
      expect(message()).toMatch(/^Could not log in: .*no such table: candidate_exam/);
    } finally {
      await fixture.db.execute("ALTER TABLE candidate_exam_away RENAME TO candidate_exam");
    }
  });
});
