// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from "vitest";
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { AlertBanner } from "./AlertBanner";

afterEach(cleanup);

describe("AlertBanner", () => {
  it.each([{ message: "" }, { message: null }, { message: undefined }])(
    "draws nothing for the message $message",
    ({ message }) => {
      const { container } = render(<AlertBanner message={message} onDismiss={() => {}} />);
      expect(container.innerHTML).toBe("");
    },
  );

  it.each([
    { tone: undefined, shown: "error" },
    { tone: "success" as const, shown: "success" },
  ])("shows the message as an alert in the $shown tone", ({ tone, shown }) => {
    render(<AlertBanner message="Could not export: disk full" tone={tone} />);
    const box = screen.getByRole("alert");
    expect(box.textContent).toBe("Could not export: disk full");
    expect(box.dataset.tone).toBe(shown);
    expect(screen.queryByRole("button")).toBeNull();
  });

  it("shows a detail line under the message", () => {
    render(<AlertBanner message="Answer sheet saved." tone="success" detail="/home/exam/007 Asha.pdf" />);
    const lines = [...screen.getByRole("alert").querySelectorAll("p")].map((line) => line.textContent);
    expect(lines).toEqual(["Answer sheet saved.", "/home/exam/007 Asha.pdf"]);
  });

  it("with reveal, scrolls itself into view each time its message appears or changes", () => {
    const scrolled = vi.spyOn(Element.prototype, "scrollIntoView").mockImplementation(function (this: Element) {});
    try {
      const view = render(<AlertBanner message={null} reveal />);
      expect(scrolled).not.toHaveBeenCalled();
      view.rerender(<AlertBanner message="Backup failed: disk full" reveal />);
      view.rerender(<AlertBanner message="Backup failed: disk full" reveal />);
      view.rerender(<AlertBanner message="Practice history cleared." reveal />);
      expect(scrolled.mock.contexts).toEqual([screen.getByRole("alert"), screen.getByRole("alert")]);
      view.rerender(<AlertBanner message="Settings saved." />);
      expect(scrolled).toHaveBeenCalledTimes(2);
    } finally {
      scrolled.mockRestore();
    }
  });

  it("offers a dismiss button only when asked to", () => {
    const dismiss = vi.fn();
    render(<AlertBanner message="Saved." tone="success" onDismiss={dismiss} />);
    fireEvent.click(screen.getByRole("button", { name: "Dismiss" }));
    expect(dismiss).toHaveBeenCalledOnce();
  });

  it("draws a notice without an icon, and an action at the right end", () => {
    const retry = vi.fn();
    const { container } = render(
      <AlertBanner
        message="Could not save the result: disk full"
        icon={null}
        action={<button onClick={retry}>Retry saving</button>}
      />,
    );
    expect(container.querySelector("svg")).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "Retry saving" }));
    expect(retry).toHaveBeenCalledOnce();
  });
});
