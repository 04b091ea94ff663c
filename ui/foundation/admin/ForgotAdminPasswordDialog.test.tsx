// @vitest-environment jsdom
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { ForgotAdminPasswordDialog } from "./ForgotAdminPasswordDialog";
import { install_test_host, type TestHost } from "@/testing/test_host";

afterEach(cleanup);

const REQUEST_CODE_FORM = /^[A-Z2-7]{4}(-[A-Z2-7]{4}){4}-[A-Z2-7]{3}$/;
const MACHINE_ID_FORM = /^[A-Z2-7]{4}(-[A-Z2-7]{4}){3}$/;

const request_code = () => screen.queryByTestId("request-code")?.textContent ?? null;
const code_field = () => screen.getByLabelText<HTMLTextAreaElement>("Reset code");
const reset_button = () => screen.getByRole<HTMLButtonElement>("button", { name: "Reset password" });
// Two buttons read "Close": the footer's outline button and the cross at the top right.
const close_buttons = () => screen.getAllByRole<HTMLButtonElement>("button", { name: "Close" });
const close_button = () => close_buttons().find((b) => b.dataset.variant === "outline")!;
const close_cross = () => close_buttons().find((b) => b.dataset.variant === "ghost")!;
const copy_button = () => screen.getByRole<HTMLButtonElement>("button", { name: /^Cop(y|ied)$/ });

function dialog(open: boolean, onOpenChange = vi.fn(), onReset = vi.fn()) {
  return <ForgotAdminPasswordDialog open={open} onOpenChange={onOpenChange} onReset={onReset} />;
}

async function open_with_request(onOpenChange = vi.fn(), onReset = vi.fn()) {
  const view = render(dialog(true, onOpenChange, onReset));
  await waitFor(() => expect(request_code()).not.toBeNull());
  return view;
}

function type_code(text: string) {
  fireEvent.change(code_field(), { target: { value: text } });
}

function use_clipboard(writeText: (text: string) => Promise<void>) {
  Object.defineProperty(navigator, "clipboard", { value: { writeText }, configurable: true });
}

describe("ForgotAdminPasswordDialog with the real host", () => {
  let host: TestHost;
  beforeAll(() => {
    host = install_test_host();
  });
  afterAll(() => host.stop());

  it("shows this computer's request code and machine ID, and keeps Reset password off for a blank code", async () => {
    render(dialog(true));
    expect(screen.getByRole("status", { name: "Loading" })).toBeTruthy();
    expect(reset_button().disabled).toBe(true);
    await waitFor(() => expect(request_code()).toMatch(REQUEST_CODE_FORM));
    const machine_id = screen.getByText(/^Machine ID: /).textContent!.slice("Machine ID: ".length);
    expect(machine_id).toMatch(MACHINE_ID_FORM);
    expect(screen.getByText("support@kestotypingtool.com").tagName).toBe("STRONG");
    type_code(" \n\t ");
    expect(reset_button().disabled).toBe(true);
    type_code(" a ");
    expect(reset_button().disabled).toBe(false);
  });

  it.each([
    { clipboard: "accepts", answer: () => Promise.resolve(), label: "Copied" },
    { clipboard: "refuses", answer: () => Promise.reject(new Error("denied")), label: "Copy" },
  ])("copies the request code and machine ID as two lines when the clipboard $clipboard", async ({ answer, label }) => {
    const writeText = vi.fn(answer);
    use_clipboard(writeText);
    await open_with_request();
    fireEvent.click(copy_button());
    await waitFor(() => expect(writeText).toHaveBeenCalledOnce());
    const machine_id = screen.getByText(/^Machine ID: /).textContent;
    expect(writeText).toHaveBeenCalledWith(`Request code: ${request_code()}\n${machine_id}`);
    await waitFor(() => expect(copy_button().textContent).toBe(label));
    expect(screen.queryByRole("alert")).toBeNull();
  });

  it("clears the code, the message and Copied on reopening, showing the old request code until the new one comes", async () => {
    use_clipboard(() => Promise.resolve());
    const view = await open_with_request();
    const first_code = request_code();
    fireEvent.click(copy_button());
    await waitFor(() => expect(copy_button().textContent).toBe("Copied"));
    type_code("2222");
    fireEvent.click(reset_button());
    await waitFor(() => expect(screen.queryByRole("alert")).not.toBeNull());

    view.rerender(dialog(false));
    view.rerender(dialog(true));
    expect(request_code()).toBe(first_code);
    expect(code_field().value).toBe("");
    expect(screen.queryByRole("alert")).toBeNull();
    expect(copy_button().textContent).toBe("Copy");
    // The host keeps its pending request, so the code stays the same.
    await new Promise((r) => setTimeout(r, 100));
    expect(request_code()).toBe(first_code);
  });

  it.each([
    { case: "a code with a digit outside base32", code: "ABCD 1234", message: "This is not a valid reset code." },
    {
      case: "a code with no letters or digits",
      code: "-- --",
      message: "This is not a valid reset code. Check it was copied completely.",
    },
    {
      case: "a short code",
      code: "abcd-efgh",
      message: "This is not a valid reset code. Check it was copied completely.",
    },
    {
      case: "a well-formed code signed by nobody",
      code: "A".repeat(103),
      message: "This reset code is not for this request. Ask for a new one with the request code shown.",
    },
  ])("shows the host's refusal of $case and keeps the code", async ({ code, message }) => {
    const onOpenChange = vi.fn();
    const onReset = vi.fn();
    await open_with_request(onOpenChange, onReset);
    type_code(code);
    fireEvent.click(reset_button());
    await waitFor(() => expect(screen.getByRole("alert").textContent).toBe(message));
    expect(code_field().value).toBe(code);
    expect(reset_button().disabled).toBe(false);
    expect(onOpenChange).not.toHaveBeenCalled();
    expect(onReset).not.toHaveBeenCalled();
  });

  it("cannot be closed while the code is being checked", async () => {
    const onOpenChange = vi.fn();
    await open_with_request(onOpenChange);
    type_code("A".repeat(103));
    fireEvent.click(reset_button());
    expect(close_button().disabled).toBe(true);
    expect(reset_button().disabled).toBe(true);
    fireEvent.keyDown(screen.getByRole("dialog"), { key: "Escape" });
    fireEvent.click(close_cross());
    fireEvent.click(close_button());
    expect(onOpenChange).not.toHaveBeenCalled();
    await waitFor(() => expect(close_button().disabled).toBe(false));
    fireEvent.keyDown(screen.getByRole("dialog"), { key: "Escape" });
    expect(onOpenChange).toHaveBeenCalledWith(false);
  });
});

describe("ForgotAdminPasswordDialog when the host cannot make a request", () => {
  let host: TestHost;
  beforeAll(() => {
    host = install_test_host();
    // A folder where the request file belongs: the request can be neither read nor saved.
    mkdirSync(join(host.data_folder, "admin-reset.txt"), { recursive: true });
  });
  afterAll(() => host.stop());

  it("shows the host's text and keeps Reset password off", async () => {
    render(dialog(true));
    await waitFor(() =>
      expect(screen.getByRole("alert").textContent).toMatch(
        /^Could not make a request code: Could not save the request: ./,
      ),
    );
    expect(screen.getByRole("status", { name: "Loading" })).toBeTruthy();
    type_code("A".repeat(103));
    expect(reset_button().disabled).toBe(true);
  });
});
