// Picks an entry of a kit Select as a person would: open the list from the keyboard, click the entry.
import { fireEvent, screen } from "@testing-library/react";

// jsdom lacks the pointer-capture and scrolling calls the list makes while it opens.
function patch_jsdom() {
  const proto = Element.prototype as Partial<Element>;
  proto.scrollIntoView ??= () => {};
  proto.hasPointerCapture ??= () => false;
  proto.releasePointerCapture ??= () => {};
}

export function choose_option(trigger: HTMLElement, option: string | RegExp) {
  patch_jsdom();
  fireEvent.keyDown(trigger, { key: "Enter" });
  fireEvent.click(screen.getByRole("option", { name: option }));
}

/** The entries a Select offers, opened and closed again without choosing. */
export function option_names(trigger: HTMLElement): string[] {
  patch_jsdom();
  fireEvent.keyDown(trigger, { key: "Enter" });
  const names = screen.queryAllByRole("option").map((entry) => entry.textContent ?? "");
  fireEvent.keyDown(screen.getByRole("listbox"), { key: "Escape" });
  return names;
}
