import { describe, expect, it } from "vitest";
import { class_names } from "./class_names";

describe("class_names", () => {
  it.each([
    { inputs: ["px-3 py-2", "p-4"], expected: "p-4" },
    { inputs: ["h-8 bg-primary", "bg-destructive/10"], expected: "h-8 bg-destructive/10" },
    { inputs: ["text-sm text-red-700", "text-lg"], expected: "text-red-700 text-lg" },
    { inputs: ["hover:bg-muted", "hover:bg-card", "bg-muted"], expected: "hover:bg-card bg-muted" },
  ])("lets a later class override an earlier one: $inputs", ({ inputs, expected }) => {
    expect(class_names(...inputs)).toBe(expected);
  });

  it("joins lists and records in order and drops what does not apply", () => {
    expect(class_names("flex", ["gap-2", null, undefined], { hidden: false, "font-bold": true }, false, "")).toBe(
      "flex gap-2 font-bold",
    );
  });
});
