import { expect, it } from "vitest";
import { centred_scroll_top } from "./caret_geometry";

// A window 200 pixels high over 1,000 pixels of content, lines 40 pixels high.
const view = { clientHeight: 200, scrollHeight: 1000 } as HTMLElement;

it.each([
  { name: "a middle line is centred", top: 400, expected: 320 },
  { name: "the first lines stay at the start", top: 40, expected: 0 },
  { name: "the last lines stay at the end", top: 960, expected: 800 },
])("$name", ({ top, expected }) => {
  expect(centred_scroll_top(view, top, 40)).toBe(expected);
});

it("does not scroll content shorter than the window", () => {
  expect(centred_scroll_top({ clientHeight: 200, scrollHeight: 120 } as HTMLElement, 80, 40)).toBe(0);
});
