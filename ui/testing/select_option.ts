// Picks an item of a kit Select in jsdom, as the keyboard would open it and a click would choose.
import { act, fireEvent, screen } from "@testing-library/react";

// jsdom lacks the layout calls that the select's list makes when it opens.
function stub_layout_calls() {
  const element = Element.prototype as unknown as Record<string, unknown>;
  element.scrollIntoView ??= () => {};
  element.hasPointerCapture ??= () => false;
  element.releasePointerCapture ??= () => {};
}

/** Opens the select labelled `label` and chooses the item whose text is `item`. */
export function choose_option(label: string, item: string) {
  stub_layout_calls();
  const trigger = screen.getByLabelText(label);
  act(() => {
    trigger.focus();
    fireEvent.keyDown(trigger, { key: "Enter" });
  });
  fireEvent.click(screen.getByRole("option", { name: item }));
}
