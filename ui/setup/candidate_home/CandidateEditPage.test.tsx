// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { cleanup, configure, fireEvent, screen, waitFor } from "@testing-library/react";
import { log_in_candidate } from "@/testing/log_in_candidate";
import { use_ready_database } from "@/testing/ready_database";
import { current_path, current_session, render_routes } from "@/testing/render_routes";
import { clear_candidates_and_tests, seed_test } from "@/testing/seed_tests";
import { add_candidate } from "@/setup/candidates/candidate_records";

const fixture = use_ready_database();
afterEach(cleanup);
// Each step waits on the real host; a machine busy with other test files can take longer than a second.
configure({ asyncUtilTimeout: 5000 });
beforeEach(() => clear_candidates_and_tests(fixture.db));

const field = (label: string) => screen.getByLabelText<HTMLInputElement | HTMLTextAreaElement>(label);
const stored = () =>
  fixture.db.select("SELECT roll_number, name_english, name_hindi, mobile_number, place_name, remark FROM candidate");

async function open_edit() {
  const test = await seed_test(fixture.db, "March test", 1);
  await add_candidate({
    roll_number: "12",
    name_english: "Asha Verma",
    name_hindi: "आशा",
    mobile_number: "9876543210",
    place_name: "Jaipur",
    language: "English",
    remark: null,
    password: "5072",
    test_id: test.test_id,
    batch_id: test.batch_ids[0],
  });
  render_routes(["/candidate/login"]);
  await log_in_candidate("12", "5072");
  fireEvent.click(await screen.findByRole("button", { name: "Edit details" }));
  expect(current_path()).toBe("/candidate/edit");
}

describe("CandidateEditPage", () => {
  it("starts from the session's row", async () => {
    await open_edit();
    expect(screen.getByRole("heading", { level: 1 }).textContent).toBe("Edit your details");
    expect(
      screen.getByText("Roll No. 012. Roll number, test and batch can only be changed by the admin."),
    ).toBeTruthy();
    expect(
      ["Name (English)", "Name (Hindi)", "Mobile number", "Place", "Remark"].map((label) => field(label).value),
    ).toEqual(["Asha Verma", "आशा", "9876543210", "Jaipur", ""]);
  });

  it("refuses a blank English name and stays on the form as typed", async () => {
    await open_edit();
    const before = await stored();
    fireEvent.change(field("Name (English)"), { target: { value: "   " } });
    fireEvent.change(field("Place"), { target: { value: "Kota" } });
    fireEvent.click(screen.getByRole("button", { name: "Save" }));
    await waitFor(() =>
      expect(screen.getByRole("alert").querySelector("p")?.textContent).toBe("Name (English) cannot be empty."),
    );
    expect(current_path()).toBe("/candidate/edit");
    expect(field("Place").value).toBe("Kota");
    expect(await stored()).toEqual(before);
  });

  it("stores the fields trimmed, refreshes the session and goes home", async () => {
    await open_edit();
    fireEvent.change(field("Name (English)"), { target: { value: "  Asha V.  " } });
    fireEvent.change(field("Remark"), { target: { value: " needs a front seat\n" } });
    fireEvent.click(screen.getByRole("button", { name: "Save" }));
    await waitFor(() => expect(current_path()).toBe("/candidate"));
    expect(await stored()).toEqual([
      {
        roll_number: "012",
        name_english: "Asha V.",
        name_hindi: "आशा",
        mobile_number: "9876543210",
        place_name: "Jaipur",
        remark: "needs a front seat",
      },
    ]);
    const session = current_session();
    expect(session.role === "candidate" && session.candidate.name_english).toBe("Asha V.");
    expect(screen.getByRole("heading", { level: 1 }).textContent).toBe("Welcome, Asha V.");
  });

  it("goes home on Cancel without saving", async () => {
    await open_edit();
    const before = await stored();
    fireEvent.change(field("Mobile number"), { target: { value: "1" } });
    fireEvent.click(screen.getByRole("button", { name: "Cancel" }));
    expect(current_path()).toBe("/candidate");
    expect(await stored()).toEqual(before);
  });
});
