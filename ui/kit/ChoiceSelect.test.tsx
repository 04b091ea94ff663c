// @vitest-environment jsdom
import { Profiler, useState } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { choose_option, option_names } from "@/testing/choose_option";
import { ChoiceSelect, type Choice } from "./ChoiceSelect";

afterEach(cleanup);

const LANGUAGES: readonly Choice[] = [
  { value: "English", label: "English" },
  { value: "Hindi", label: "Hindi (legacy font)" },
];

interface LanguageFieldProps {
  initial?: string;
  disabled?: boolean;
  onChange?: (value: string) => void;
}

function LanguageField({ initial = "", disabled = false, onChange }: LanguageFieldProps) {
  const [value, setValue] = useState(initial);
  return (
    <>
      <label htmlFor="language">Language</label>
      <ChoiceSelect
        id="language"
        value={value}
        placeholder="Choose a language"
        disabled={disabled}
        choices={LANGUAGES}
        onValueChange={(next) => {
          setValue(next);
          onChange?.(next);
        }}
      />
    </>
  );
}

const trigger = () => screen.getByRole("combobox", { name: "Language" });

describe("ChoiceSelect", () => {
  it("draws a form of selects in one commit when its screen opens", () => {
    const commits = vi.fn();
    render(
      <Profiler id="form" onRender={commits}>
        <form>
          {["a", "b", "c", "d"].map((name) => (
            <ChoiceSelect key={name} aria-label={name} value="Hindi" choices={LANGUAGES} onValueChange={() => {}} />
          ))}
        </form>
      </Profiler>,
    );
    // The full select settled in four or five commits, every select of the form drawn again in each.
    expect(commits).toHaveBeenCalledTimes(1);
  });

  it.each([
    { case: "a chosen value shows its label", initial: "Hindi", shown: "Hindi (legacy font)", placeholder: false },
    { case: "no value shows the placeholder", initial: "", shown: "Choose a language", placeholder: true },
    { case: "a value not offered shows nothing", initial: "Tamil", shown: "", placeholder: false },
  ])("before first use, $case", ({ initial, shown, placeholder }) => {
    render(<LanguageField initial={initial} />);
    expect(trigger().textContent).toBe(shown);
    expect(trigger().hasAttribute("data-placeholder")).toBe(placeholder);
    expect(trigger().getAttribute("aria-expanded")).toBe("false");
  });

  it.each([
    { case: "a click", open: () => fireEvent.click(trigger()) },
    { case: "the Enter key", open: () => fireEvent.keyDown(trigger(), { key: "Enter" }) },
    { case: "the down arrow", open: () => fireEvent.keyDown(trigger(), { key: "ArrowDown" }) },
  ])("opens its list on $case and takes the choice", ({ open }) => {
    const onChange = vi.fn();
    render(<LanguageField initial="English" onChange={onChange} />);
    open();
    expect(screen.getAllByRole("option").map((option) => option.textContent)).toEqual([
      "English",
      "Hindi (legacy font)",
    ]);
    fireEvent.click(screen.getByRole("option", { name: "Hindi (legacy font)" }));
    expect(onChange).toHaveBeenCalledWith("Hindi");
    expect(trigger().textContent).toBe("Hindi (legacy font)");
    // Used once, it is the full select from then on and opens as one.
    expect(option_names(trigger())).toEqual(["English", "Hindi (legacy font)"]);
    choose_option(trigger(), "English");
    expect(trigger().textContent).toBe("English");
  });

  it("stays shut while disabled and ignores other keys", () => {
    render(<LanguageField initial="English" disabled />);
    fireEvent.click(trigger());
    fireEvent.keyDown(trigger(), { key: "Enter" });
    expect(screen.queryByRole("listbox")).toBeNull();
    cleanup();
    render(<LanguageField initial="English" />);
    fireEvent.keyDown(trigger(), { key: "a" });
    fireEvent.keyDown(trigger(), { key: "Tab" });
    expect(screen.queryByRole("listbox")).toBeNull();
  });

  it.each([
    { case: "a letter picks the choice it starts", initial: "English", key: "h", picked: "Hindi" },
    { case: "case does not matter, and the search goes round", initial: "Hindi", key: "E", picked: "English" },
    { case: "the chosen one's own letter keeps it", initial: "English", key: "e", picked: null },
    { case: "a letter no choice starts changes nothing", initial: "English", key: "x", picked: null },
    {
      case: "a letter held with Ctrl is a shortcut, not a pick",
      initial: "English",
      key: "h",
      ctrl: true,
      picked: null,
    },
  ])("before first use, $case, without opening", ({ initial, key, ctrl = false, picked }) => {
    const onChange = vi.fn();
    render(<LanguageField initial={initial} onChange={onChange} />);
    fireEvent.keyDown(trigger(), { key, ctrlKey: ctrl });
    expect(onChange.mock.calls).toEqual(picked ? [[picked]] : []);
    expect(screen.queryByRole("listbox")).toBeNull();
  });
});
