// @vitest-environment jsdom
import { afterEach, describe, expect, it } from "vitest";
import { cleanup, render, screen } from "@testing-library/react";
import { MemoryRouter } from "react-router";
import { UserManualPage } from "./UserManualPage";

afterEach(cleanup);

describe("UserManualPage", () => {
  it("shows the eight sections in order with their steps", () => {
    render(
      <MemoryRouter>
        <UserManualPage />
      </MemoryRouter>,
    );
    const sections = screen.getAllByRole("heading", { level: 2 }).map((heading) => ({
      title: heading.textContent,
      steps: heading.closest("[data-slot=card]")!.querySelectorAll("li").length,
    }));
    expect(sections).toEqual([
      { title: "1. First login as Admin", steps: 3 },
      { title: "2. Load the question papers", steps: 3 },
      { title: "3. Create the test", steps: 3 },
      { title: "4. Register candidates", steps: 3 },
      { title: "5. On exam day: candidates", steps: 4 },
      { title: "6. After the test", steps: 2 },
      { title: "7. Reports", steps: 3 },
      { title: "8. Settings, backup and reset", steps: 3 },
    ]);
    expect(screen.getByText("Log in with username admin and password quill.")).toBeTruthy();
    expect(screen.getByRole("heading", { level: 1 }).textContent).toBe("User manual");
    expect(screen.getByText("Kesto Typing Tool")).toBeTruthy();
    expect(screen.getByRole("button", { name: "Back" })).toBeTruthy();
  });
});
