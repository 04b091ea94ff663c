// @vitest-environment jsdom
import { afterEach, describe, expect, it } from "vitest";
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { useRef, useState } from "react";
import { DEFAULT_TYPING_CONDUCT, type TypingConduct } from "@/typing/conduct/typing_conduct";
import { create_value_store } from "@/typing/value_store";
import { ExamTypingArea } from "./ExamTypingArea";

afterEach(cleanup);

interface Screen {
  edits: string[];
  /** Puts a text in the screen from elsewhere (a reset, a resumed answer read late). */
  replace(text: string): void;
}

/** The typing area under a screen that holds the text, as the exam screen does. */
function render_area(first: string, conduct: TypingConduct): Screen {
  const seen: Screen = { edits: [], replace: () => {} };
  function Holder() {
    const [typed] = useState(() => create_value_store(first));
    const area = useRef<HTMLTextAreaElement>(null);
    seen.replace = typed.set;
    return (
      <ExamTypingArea
        typed={typed}
        hindi={false}
        fontSize={24}
        disabled={false}
        onEdit={(next) => {
          seen.edits.push(next);
          typed.set(next);
        }}
        areaRef={area}
        conduct={conduct}
        passageWords={10}
      />
    );
  }
  render(<Holder />);
  return seen;
}

const box = () => screen.getByLabelText<HTMLTextAreaElement>("Typing area");
const type = (text: string) => fireEvent.change(box(), { target: { value: text, selectionStart: text.length } });

describe("the exam's typing box", () => {
  it.each([
    ["a fresh attempt", ""],
    ["a resumed answer", "the cat sat "],
  ])("%s: every key is taken by the box itself, which keeps no copy of the text in its child text", (_, first) => {
    const seen = render_area(first, DEFAULT_TYPING_CONDUCT);
    expect(box().value).toBe(first);
    expect(box().selectionStart).toBe(first.length);
    const keys = ["t", "th", "the", "the ", "the c"].map((typed) => first + typed);
    for (const text of keys) type(text);
    expect(seen.edits).toEqual(keys);
    expect(box().value).toBe(keys.at(-1));
    // React rewrote the box's default text (a fresh text node of the whole answer) on every key before.
    expect(box().defaultValue).toBe("");
    expect(box().childNodes).toHaveLength(0);
  });

  it("puts back the text it had when an edit is refused, and shows a text put in from elsewhere", () => {
    const seen = render_area("the cat ", { ...DEFAULT_TYPING_CONDUCT, backspace_mode: "none" });
    type("the ca");
    expect(seen.edits).toEqual([]);
    expect(box().value).toBe("the cat ");
    type("the cat s");
    expect(box().value).toBe("the cat s");
    act(() => seen.replace(""));
    expect(box().value).toBe("");
    expect(seen.edits).toEqual(["the cat s"]);
  });
});
