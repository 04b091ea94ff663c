import { expect, it } from "vitest";
import { format_mm_ss } from "./time_format";

it.each([
  [0, "00:00"],
  [59.9, "00:59"],
  [61, "01:01"],
  [3600, "60:00"],
  [6000, "100:00"],
  [-1, "00:00"],
  [-0.5, "00:00"],
])("format_mm_ss(%d) is %s", (seconds, expected) => {
  expect(format_mm_ss(seconds)).toBe(expected);
});
