// Signs a candidate in through the real login screen, as the candidate would.
import { expect } from "vitest";
import { fireEvent, screen, waitFor } from "@testing-library/react";
import { current_path } from "./render_routes";

/** Fills the login form and waits for the candidate's home. */
export async function log_in_candidate(roll: string, password: string) {
  fireEvent.change(screen.getByLabelText("Roll No."), { target: { value: roll } });
  fireEvent.change(screen.getByLabelText("Password"), { target: { value: password } });
  fireEvent.click(screen.getByRole("button", { name: "Log in" }));
  await waitFor(() => expect(current_path()).toBe("/candidate"));
}
