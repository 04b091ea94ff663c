// @vitest-environment jsdom
import { join } from "node:path";
import { afterEach, describe, expect, it } from "vitest";
import { cleanup, fireEvent, screen, waitFor } from "@testing-library/react";
import { DEFAULT_ADMIN_PASSWORD } from "@/foundation/admin_credentials";
import { get_database } from "@/platform/database";
import { APP_ROUTES } from "@/app/routes";
import { current_path, go_to, login_admin, render_routes, STAND_IN_ROUTES } from "@/testing/render_routes";
import { use_ready_database } from "@/testing/ready_database";
import { BUILT_VERSION } from "@/testing/built_version";

afterEach(cleanup);

const button = (name: string) => screen.getByRole<HTMLButtonElement>("button", { name });
const card_titles = () => [...document.querySelectorAll('[data-slot="card-title"]')].map((title) => title.textContent);
const alert_texts = () => screen.queryAllByRole("alert").map((alert) => alert.textContent);

async function unlock_with(password: string) {
  fireEvent.click(button("Unlock"));
  fireEvent.change(screen.getByLabelText("Admin password"), { target: { value: password } });
  fireEvent.click(screen.getAllByRole("button", { name: "Unlock" }).at(-1)!);
  await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
}

async function stored_settings() {
  const db = await get_database();
  const rows = await db.select<{ setting_key: string; setting_value: string }>(
    "SELECT setting_key, setting_value FROM settings WHERE setting_key <> 'admin_password_hash' ORDER BY setting_key",
  );
  return Object.fromEntries(rows.map((row) => [row.setting_key, row.setting_value]));
}

describe("SettingsPage with the real host", () => {
  const fixture = use_ready_database();

  it("without an admin session is locked until the password is given, and locks again when left", async () => {
    render_routes(["/", "/settings"]);
    expect(card_titles()).toEqual(["User manual", "Software update", "Admin settings"]);
    await unlock_with(DEFAULT_ADMIN_PASSWORD);
    expect(card_titles()).toEqual([
      "User manual",
      "Software update",
      "General",
      "Typing screen",
      "Data",
      "Centre folder",
      "Reset software",
    ]);
    expect(screen.queryByRole("button", { name: "Export results (Reports)" })).toBeNull();
    fireEvent.click(button("Back"));
    expect(current_path()).toBe("/");
    go_to("/settings");
    expect(card_titles()).toContain("Admin settings");
  });

  it("with an admin session opens unlocked, offers the reports and goes back to the dashboard", () => {
    render_routes(["/"], [...APP_ROUTES, ...STAND_IN_ROUTES, { path: "/reports", screen: <p>reports</p> }]);
    login_admin(false);
    go_to("/settings");
    expect(card_titles()).not.toContain("Admin settings");
    fireEvent.click(button("Export results (Reports)"));
    expect(current_path()).toBe("/reports");
    go_to("/settings");
    fireEvent.click(button("Back"));
    expect(current_path()).toBe("/admin");
  });

  it("shows where the database lies and the installed version", async () => {
    render_routes(["/"]);
    login_admin(false);
    go_to("/settings");
    await screen.findByText(join(fixture.host.data_folder, "typingtest.db"));
    expect(screen.getByText(`Kesto Typing Tool v${BUILT_VERSION}`)).toBeTruthy();
  });

  it("enables saving only while the working copy differs, and saves a name of spaces as empty", async () => {
    render_routes(["/"]);
    login_admin(false);
    go_to("/settings");
    const name = screen.getByLabelText<HTMLInputElement>("Organisation / centre name");
    expect([button("Save settings").disabled, button("Discard changes").disabled]).toEqual([true, true]);
    fireEvent.change(name, { target: { value: "x" } });
    expect([button("Save settings").disabled, button("Discard changes").disabled]).toEqual([false, false]);
    fireEvent.change(name, { target: { value: "" } });
    expect(button("Save settings").disabled).toBe(true);

    fireEvent.change(name, { target: { value: "   " } });
    fireEvent.click(button("Save settings"));
    await screen.findByText("Settings saved.");
    expect(name.value).toBe("");
    expect(await stored_settings()).toEqual({
      organization_name: "",
      english_font_size: "24",
      hindi_font_size: "36",
      practice_default_minutes: "5",
    });
    expect(button("Save settings").disabled).toBe(true);
  });

  it("reports a failed save and keeps the edit", async () => {
    render_routes(["/"]);
    login_admin(false);
    go_to("/settings");
    fireEvent.change(screen.getByLabelText("Organisation / centre name"), { target: { value: "Jaipur" } });
    const db = await get_database();
    await db.execute("ALTER TABLE settings RENAME TO settings_away");
    try {
      fireEvent.click(button("Save settings"));
      await waitFor(() => expect(alert_texts()[0]).toMatch(/^Could not save settings: .*settings/));
      expect(button("Save settings").disabled).toBe(false);
    } finally {
      await db.execute("ALTER TABLE settings_away RENAME TO settings");
    }
  });

  it("shows a failed update check on its card in the error tone", async () => {
    // Nothing answers as the update server here; the check fails as an unreachable server's does.
    const real = fixture.host;
    globalThis.__KESTO_HOST__ = {
      channels: real.channels,
      invoke: (command, args, options) =>
        command === "plugin:updater|check"
          ? Promise.reject("could not reach the update server: Connection refused")
          : real.invoke(command, args, options),
    };
    try {
      render_routes(["/settings"]);
      fireEvent.click(button("Check for updates"));
      const text = await screen.findByText(
        "Could not check for updates: could not reach the update server: Connection refused",
      );
      expect(text.dataset.tone).toBe("error");
      expect(text.className).toContain("text-red-700");
      expect(text.className).not.toContain("text-muted-foreground");
    } finally {
      globalThis.__KESTO_HOST__ = real;
    }
  });

  it("clears the practice history, keeps the exam results and leaves the error message standing", async () => {
    const db = await get_database();
    await db.execute("INSERT INTO practice_result (passage_id, net_wpm) VALUES (1, 30)");
    await db.execute("INSERT INTO result (net_wpm) VALUES (40)");
    render_routes(["/"]);
    login_admin(false);
    go_to("/settings");
    await db.execute("ALTER TABLE settings RENAME TO settings_away");
    fireEvent.change(screen.getByLabelText("Organisation / centre name"), { target: { value: "Jaipur" } });
    fireEvent.click(button("Save settings"));
    await waitFor(() => expect(alert_texts()).toHaveLength(1));
    await db.execute("ALTER TABLE settings_away RENAME TO settings");

    fireEvent.click(button("Clear practice history"));
    fireEvent.click(button("Clear history"));
    await screen.findByText("Practice history cleared.");
    expect(alert_texts()[0]).toMatch(/^Could not save settings: /);
    expect(screen.queryByRole("alertdialog")).toBeNull();
    expect(await db.select("SELECT id FROM practice_result")).toEqual([]);
    expect(await db.select("SELECT net_wpm FROM result")).toEqual([{ net_wpm: 40 }]);
  });
});
