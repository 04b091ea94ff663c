// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from "vitest";
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { ConfirmDialog } from "./ConfirmDialog";

afterEach(cleanup);

function deferred() {
  let resolve!: () => void;
  const promise = new Promise<void>((r) => (resolve = r));
  return { promise, resolve };
}

function press_escape() {
  fireEvent.keyDown(document.activeElement ?? document.body, { key: "Escape" });
}

function open_dialog(onConfirm: () => Promise<void>) {
  const onOpenChange = vi.fn();
  render(
    <ConfirmDialog
      open
      onOpenChange={onOpenChange}
      title="Reset software?"
      description="Everything is deleted."
      confirmLabel="Reset"
      destructive
      onConfirm={onConfirm}
    />,
  );
  return {
    onOpenChange,
    confirm: screen.getByRole("button", { name: "Reset" }),
    cancel: screen.getByRole("button", { name: "Cancel" }),
  };
}

describe("ConfirmDialog", () => {
  it("marks the confirm button destructive and stays open after the action", async () => {
    const onConfirm = vi.fn(async () => {});
    const { confirm, onOpenChange } = open_dialog(onConfirm);
    expect(confirm.dataset.variant).toBe("destructive");
    await act(async () => fireEvent.click(confirm));
    expect(onConfirm).toHaveBeenCalledOnce();
    expect(onOpenChange).not.toHaveBeenCalled();
    expect(screen.getByRole("alertdialog")).toBeTruthy();
  });

  it("ignores Escape and Cancel while the action runs, and listens again afterwards", async () => {
    const action = deferred();
    const onConfirm = vi.fn(() => action.promise);
    const { confirm, cancel, onOpenChange } = open_dialog(onConfirm);

    act(() => fireEvent.click(confirm));
    expect((confirm as HTMLButtonElement).disabled).toBe(true);
    expect((cancel as HTMLButtonElement).disabled).toBe(true);
    press_escape();
    fireEvent.click(cancel);
    fireEvent.click(confirm);
    expect(onOpenChange).not.toHaveBeenCalled();
    expect(onConfirm).toHaveBeenCalledOnce();

    await act(async () => action.resolve());
    expect((confirm as HTMLButtonElement).disabled).toBe(false);
    press_escape();
    expect(onOpenChange).toHaveBeenCalledWith(false);
  });
});
