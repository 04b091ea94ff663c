// @vitest-environment jsdom
import { afterEach, describe, expect, it } from "vitest";
import { useState } from "react";
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { DateField } from "./DateField";
import { TimeField } from "./TimeField";

afterEach(cleanup);

function Form({ Field }: { Field: typeof DateField }) {
  const [value, setValue] = useState("");
  return (
    <form aria-label="form">
      <Field aria-label="field" required value={value} onValueChange={setValue} />
      <output>{value}</output>
    </form>
  );
}

const field = () => screen.getByLabelText<HTMLInputElement>("field");
const form = () => screen.getByRole<HTMLFormElement>("form");

describe.each([
  { name: "DateField", Field: DateField, typed: "20260314", shown: "2026-03-14", wrong: "2026-02-30" },
  { name: "TimeField", Field: TimeField, typed: "0930", shown: "09:30", wrong: "24:00" },
])("$name", ({ Field, typed, shown, wrong }) => {
  it("gives the shaped text, and the form refuses to submit while it is empty, partial or not real", () => {
    render(<Form Field={Field} />);
    expect(form().checkValidity()).toBe(false);
    fireEvent.change(field(), { target: { value: typed } });
    expect(field().value).toBe(shown);
    expect(screen.getByRole("status").textContent).toBe(shown);
    expect(form().checkValidity()).toBe(true);

    for (const text of [shown.slice(0, -1), wrong]) {
      fireEvent.change(field(), { target: { value: text } });
      expect(form().checkValidity()).toBe(false);
      expect(field().validationMessage).toMatch(/^Enter a (date|time) as /);
      expect(field().getAttribute("aria-invalid")).toBe("true");
    }
  });
});
