// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { cleanup, fireEvent, screen, waitFor } from "@testing-library/react";
import {
  ADMIN_PASSWORD_HASH_KEY,
  DEFAULT_ADMIN_PASSWORD,
  check_admin_login,
  read_admin_password_hash,
} from "@/foundation/admin_credentials";
import { PASSWORDS_DIFFER_MESSAGE } from "./ChangeAdminPasswordPage";
import { get_database } from "@/platform/database";
import { current_path, current_session, go_to, login_admin, render_routes } from "@/testing/render_routes";
import { use_ready_database } from "@/testing/ready_database";

afterEach(cleanup);

const new_field = () => screen.getByLabelText<HTMLInputElement>("New password");
const confirm_field = () => screen.getByLabelText<HTMLInputElement>("Confirm new password");
const save_button = () => screen.getByRole<HTMLButtonElement>("button", { name: "Save password" });

/** Opens the screen as an admin who owes a password change (forced) or not (voluntary). */
function open_screen(forced: boolean) {
  render_routes(["/"]);
  login_admin(forced);
  go_to("/admin/change-password");
}

function fill(password: string, confirmation: string) {
  fireEvent.change(new_field(), { target: { value: password } });
  fireEvent.change(confirm_field(), { target: { value: confirmation } });
}

describe("ChangeAdminPasswordPage layout", () => {
  it.each([
    {
      mode: "forced",
      forced: true,
      title: "Set a new admin password",
      back: false,
      logout: true,
      description: "Choose your own admin password before continuing. At least 4 characters.",
    },
    {
      mode: "voluntary",
      forced: false,
      title: "Change admin password",
      back: true,
      logout: false,
      description: "At least 4 characters. Keep it safe: it also unlocks reset and leaving a finished test.",
    },
  ])("$mode mode", ({ forced, title, back, logout, description }) => {
    open_screen(forced);
    expect(screen.getByRole("heading", { level: 1 }).textContent).toBe(title);
    expect(screen.queryByRole("button", { name: "Back" }) !== null).toBe(back);
    expect(screen.queryByRole("button", { name: "Log out" }) !== null).toBe(logout);
    expect(screen.getByText(description)).toBeTruthy();
    expect(document.activeElement).toBe(new_field());
    expect(save_button().disabled).toBe(true);
    fill("abcd", "");
    expect(save_button().disabled).toBe(true);
    fill("abcd", "abcd");
    expect(save_button().disabled).toBe(false);
  });

  it("keeps the forced admin here whatever admin route is asked for", () => {
    open_screen(true);
    go_to("/admin");
    expect(current_path()).toBe("/admin/change-password");
  });

  it("leaves the forced screen only by logging out, which ends the session", () => {
    open_screen(true);
    fireEvent.click(screen.getByRole("button", { name: "Log out" }));
    expect(current_path()).toBe("/");
    expect(current_session()).toEqual({ role: null });
  });

  it("goes back to the dashboard from the voluntary screen", () => {
    open_screen(false);
    fireEvent.click(screen.getByRole("button", { name: "Back" }));
    expect(current_path()).toBe("/admin");
  });
});

describe("ChangeAdminPasswordPage with the real host", () => {
  use_ready_database();
  beforeEach(async () => {
    const db = await get_database();
    await db.execute("DELETE FROM settings WHERE setting_key = $1", [ADMIN_PASSWORD_HASH_KEY]);
  });

  it.each([
    { case: "two different texts", password: "orchard", confirmation: "orchard ", message: PASSWORDS_DIFFER_MESSAGE },
    {
      case: "the default password",
      password: DEFAULT_ADMIN_PASSWORD,
      confirmation: DEFAULT_ADMIN_PASSWORD,
      message: "Choose a password other than the default.",
    },
    {
      case: "three characters",
      password: "abc",
      confirmation: "abc",
      message: "Password must be at least 4 characters.",
    },
  ])("refuses $case and stores nothing", async ({ password, confirmation, message }) => {
    open_screen(true);
    fill(password, confirmation);
    fireEvent.click(save_button());
    await waitFor(() => expect(screen.getByRole("alert").textContent).toBe(message));
    expect(save_button().disabled).toBe(false);
    expect(await read_admin_password_hash()).toBeUndefined();
    expect(current_path()).toBe("/admin/change-password");
    expect(current_session()).toEqual({ role: "admin", mustChangePassword: true });
  });

  it("stores the new password, ends the forced change and replaces this screen with the dashboard", async () => {
    open_screen(true);
    fill("    ", "    ");
    fireEvent.click(save_button());
    await waitFor(() => expect(current_path()).toBe("/admin"));
    expect(current_session()).toEqual({ role: "admin", mustChangePassword: false });
    expect(await check_admin_login("admin", "    ")).toEqual({ ok: true, mustChangePassword: false });
    go_to(-1);
    expect(current_path()).toBe("/");
  });
});
