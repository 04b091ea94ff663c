// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from "vitest";
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { AppRoot } from "./AppRoot";
import { install_test_host } from "@/testing/test_host";

afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
  globalThis.__KESTO_HOST__ = undefined;
});

describe("AppRoot", () => {
  it("sets the title, and without a reachable database shows the error screen with the cause", async () => {
    const console_error = vi.spyOn(console, "error").mockImplementation(() => {});
    document.title = "";
    render(<AppRoot />);
    expect(document.title).toBe("Kesto Typing Tool");
    expect(await screen.findByRole("heading", { name: "Could not open the database" })).toBeTruthy();
    expect(screen.getByText("The host bridge is not available")).toBeTruthy();
    expect(console_error.mock.calls.some(([lead]) => lead === "Startup failed:")).toBe(true);
    expect(screen.getByRole("button", { name: "Try again" })).toBeTruthy();
  });

  it("reaches the main menu on Try again once the cause is gone", async () => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    render(<AppRoot />);
    const retry = await screen.findByRole("button", { name: "Try again" });
    const host = install_test_host();
    try {
      await act(async () => fireEvent.click(retry));
      expect(await screen.findByText("Typing test and practice", {}, { timeout: 10000 })).toBeTruthy();
    } finally {
      cleanup();
      await host.stop();
    }
  });
});
