// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from "vitest";
import { cleanup, render, screen } from "@testing-library/react";
import { ErrorBoundary } from "./ErrorBoundary";

afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

function Broken(): never {
  throw new Error("Cannot read properties of undefined (reading 'roll_number')");
}

describe("ErrorBoundary", () => {
  it("shows its children while they draw", () => {
    render(
      <ErrorBoundary>
        <p>main menu</p>
      </ErrorBoundary>,
    );
    expect(screen.getByText("main menu")).toBeTruthy();
  });

  it("replaces a failed drawing with the fallback and writes the failure to the console", () => {
    const console_error = vi.spyOn(console, "error").mockImplementation(() => {});
    render(
      <ErrorBoundary>
        <p>main menu</p>
        <Broken />
      </ErrorBoundary>,
    );
    expect(screen.queryByText("main menu")).toBeNull();
    expect(screen.getByRole("heading").textContent).toBe("Something went wrong");
    expect(screen.getByText("Cannot read properties of undefined (reading 'roll_number')")).toBeTruthy();
    expect(screen.getByText("Your saved data is safe. Go back to the main menu and try again.")).toBeTruthy();
    expect(screen.getByRole("button", { name: "Back to Main Menu" })).toBeTruthy();
    const logged = console_error.mock.calls.find(([lead]) => lead === "Unhandled UI error:");
    expect(logged?.[1]).toBeInstanceOf(Error);
    expect(String(logged?.[2])).toContain("Broken");
  });
});
