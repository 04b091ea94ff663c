// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { cleanup, fireEvent, screen, waitFor } from "@testing-library/react";
import { ADMIN_PASSWORD_HASH_KEY, DEFAULT_ADMIN_PASSWORD, set_admin_password } from "@/foundation/admin_credentials";
import { WRONG_CREDENTIALS_MESSAGE } from "./AdminLoginPage";
import { get_database } from "@/platform/database";
import { current_path, current_session, go_to, render_routes } from "@/testing/render_routes";
import { use_ready_database } from "@/testing/ready_database";

afterEach(cleanup);

const username_field = () => screen.getByLabelText<HTMLInputElement>("Username");
const password_field = () => screen.getByLabelText<HTMLInputElement>("Password");
const login_button = () => screen.getByRole<HTMLButtonElement>("button", { name: "Log in" });

function fill(username: string, password: string) {
  fireEvent.change(username_field(), { target: { value: username } });
  fireEvent.change(password_field(), { target: { value: password } });
}

describe("AdminLoginPage form", () => {
  it("starts with admin, an empty focused password field and a disabled Log in", () => {
    render_routes(["/admin/login"]);
    expect(screen.getByRole("heading", { level: 1 }).textContent).toBe("Admin login");
    expect(username_field().value).toBe("admin");
    expect(password_field().value).toBe("");
    expect(password_field().type).toBe("password");
    expect(document.activeElement).toBe(password_field());
    expect(login_button().disabled).toBe(true);
  });

  it.each([
    { username: "", password: "x", enabled: false },
    { username: "admin", password: "", enabled: false },
    { username: "   ", password: "x", enabled: true },
  ])(
    "Log in with user name '$username' and password '$password' enabled: $enabled",
    ({ username, password, enabled }) => {
      render_routes(["/admin/login"]);
      fill(username, password);
      expect(login_button().disabled).toBe(!enabled);
    },
  );

  it("goes home with Home and leaves the session alone", () => {
    render_routes(["/admin/login"]);
    fireEvent.click(screen.getByRole("button", { name: "Home" }));
    expect(current_path()).toBe("/");
    expect(current_session()).toEqual({ role: null });
  });
});

describe("AdminLoginPage with the real host", () => {
  use_ready_database();
  beforeEach(async () => {
    const db = await get_database();
    await db.execute("DELETE FROM settings WHERE setting_key = $1", [ADMIN_PASSWORD_HASH_KEY]);
  });

  // Waits until the check is over; the router may draw the next screen a moment later.
  async function log_in(username: string, password: string) {
    fill(username, password);
    fireEvent.click(login_button());
    expect(login_button().disabled).toBe(true);
    await waitFor(() =>
      expect(screen.queryByRole<HTMLButtonElement>("button", { name: "Log in" })?.disabled ?? false).toBe(false),
    );
  }

  it.each([
    { case: "a user name of blanks", username: "   ", password: DEFAULT_ADMIN_PASSWORD },
    { case: "another user name", username: "administrator", password: DEFAULT_ADMIN_PASSWORD },
    { case: "the default password with a trailing blank", username: "admin", password: `${DEFAULT_ADMIN_PASSWORD} ` },
  ])("refuses $case and keeps the fields", async ({ username, password }) => {
    render_routes(["/admin/login"]);
    await log_in(username, password);
    expect(screen.getByRole("alert").textContent).toBe(WRONG_CREDENTIALS_MESSAGE);
    expect(username_field().value).toBe(username);
    expect(password_field().value).toBe(password);
    expect(current_session()).toEqual({ role: null });
  });

  it("sends a first login with the default password to the forced change, in place of the login screen", async () => {
    render_routes(["/", "/admin/login"]);
    await log_in(" ADMIN ", DEFAULT_ADMIN_PASSWORD);
    await waitFor(() => expect(current_path()).toBe("/admin/change-password"));
    expect(current_session()).toEqual({ role: "admin", mustChangePassword: true });
    go_to(-1);
    expect(current_path()).toBe("/");
  });

  it("lets the stored password in to the dashboard and refuses the default one", async () => {
    await set_admin_password("orchard");
    render_routes(["/admin/login"]);
    await log_in("admin", DEFAULT_ADMIN_PASSWORD);
    expect(screen.getByRole("alert").textContent).toBe(WRONG_CREDENTIALS_MESSAGE);
    await log_in("admin", "orchard");
    await waitFor(() => expect(current_path()).toBe("/admin"));
    expect(current_session()).toEqual({ role: "admin", mustChangePassword: false });
  });

  it("reports a database failure", async () => {
    const db = await get_database();
    await db.execute("ALTER TABLE settings RENAME TO settings_away");
    try {
      render_routes(["/admin/login"]);
      await log_in("admin", DEFAULT_ADMIN_PASSWORD);
      expect(screen.getByRole("alert").textContent).toMatch(/^Could not log in: .*no such table: settings/);
      expect(current_session()).toEqual({ role: null });
    } finally {
      await db.execute("ALTER TABLE settings_away RENAME TO settings");
    }
  });
});
