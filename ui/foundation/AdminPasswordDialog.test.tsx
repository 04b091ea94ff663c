// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from "vitest";
import { cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { AdminPasswordDialog, WRONG_ADMIN_PASSWORD_MESSAGE } from "./AdminPasswordDialog";
import { DEFAULT_ADMIN_PASSWORD } from "./admin_credentials";
import { use_ready_database } from "@/testing/ready_database";

afterEach(cleanup);

const password_field = () => screen.getByLabelText<HTMLInputElement>("Admin password");
const submit_button = () => screen.getByRole<HTMLButtonElement>("button", { name: "Install update" });

function dialog(open: boolean, onConfirmed = vi.fn(), onOpenChange = vi.fn()) {
  return (
    <AdminPasswordDialog
      open={open}
      onOpenChange={onOpenChange}
      description="Enter the admin password to install the update."
      confirmLabel="Install update"
      onConfirmed={onConfirmed}
    />
  );
}

function type_password(text: string) {
  fireEvent.change(password_field(), { target: { value: text } });
}

describe("AdminPasswordDialog without a database", () => {
  it("opens with the default title, a focused empty field and a disabled submit", () => {
    render(dialog(true));
    expect(screen.getByRole("dialog").textContent).toContain("Admin password required");
    expect(password_field().value).toBe("");
    expect(password_field().type).toBe("password");
    expect(document.activeElement).toBe(password_field());
    expect(submit_button().disabled).toBe(true);
    type_password("x");
    expect(submit_button().disabled).toBe(false);
  });

  it("shows an empty field when opened a second time", () => {
    const view = render(dialog(true));
    type_password("secret");
    view.rerender(dialog(false));
    view.rerender(dialog(true));
    expect(password_field().value).toBe("");
  });
});

describe("AdminPasswordDialog with the real host", () => {
  use_ready_database();

  // The check goes to the host process, so wait until the dialog is idle again.
  async function submit(text: string) {
    type_password(text);
    fireEvent.submit(password_field());
    expect(screen.getByRole<HTMLButtonElement>("button", { name: "Cancel" }).disabled).toBe(true);
    await waitFor(() => expect(screen.getByRole<HTMLButtonElement>("button", { name: "Cancel" }).disabled).toBe(false));
  }

  it("refuses a wrong password, keeps the field, and forgets the message on reopening", async () => {
    const onConfirmed = vi.fn();
    const view = render(dialog(true, onConfirmed));
    await submit(`${DEFAULT_ADMIN_PASSWORD} `);
    expect(screen.getByRole("alert").textContent).toBe(WRONG_ADMIN_PASSWORD_MESSAGE);
    expect(password_field().value).toBe(`${DEFAULT_ADMIN_PASSWORD} `);
    expect(onConfirmed).not.toHaveBeenCalled();

    view.rerender(dialog(false, onConfirmed));
    view.rerender(dialog(true, onConfirmed));
    expect(screen.queryByRole("alert")).toBeNull();
    expect(password_field().value).toBe("");
  });

  it("runs the action for the right password and then closes", async () => {
    const onConfirmed = vi.fn();
    const onOpenChange = vi.fn();
    render(dialog(true, onConfirmed, onOpenChange));
    await submit(DEFAULT_ADMIN_PASSWORD);
    expect(onConfirmed).toHaveBeenCalledOnce();
    expect(onOpenChange).toHaveBeenCalledWith(false);
  });

  it("shows the action's failure and stays open", async () => {
    const onOpenChange = vi.fn();
    render(
      dialog(
        true,
        vi.fn(async () => Promise.reject(new Error("Disk full"))),
        onOpenChange,
      ),
    );
    await submit(DEFAULT_ADMIN_PASSWORD);
    expect(screen.getByRole("alert").textContent).toBe("Disk full");
    expect(onOpenChange).not.toHaveBeenCalled();
  });
});
