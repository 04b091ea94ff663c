// @vitest-environment jsdom
import { afterEach, describe, expect, it } from "vitest";
import { act, cleanup, render } from "@testing-library/react";
import { useState } from "react";
import { flushSync } from "react-dom";
import { create_value_store, useStoreValue } from "@/typing/value_store";
import { type_keys } from "./hindi_key_engine";
import type { HindiKeyboard, KeyPress } from "./hindi_keyboards";
import { us_press_of } from "./us_key_positions";
import { useHindiKeyboard } from "./use_hindi_keyboard";

afterEach(cleanup);

const presses_of = (keys: string): KeyPress[] =>
  [...keys].map((character) => {
    const press = us_press_of(character);
    if (!press) throw new Error(`no key gives ${character}`);
    return press;
  });

let set_text: (text: string) => void = () => undefined;
let tick: () => void = () => undefined;

/** A screen holding the typed text in a store, as the exam and practice screens do, with a clock of its own. */
function Screen({ keyboard }: { keyboard: HindiKeyboard }) {
  const [typed] = useState(() => create_value_store(""));
  const text = useStoreValue(typed);
  const [, set_beats] = useState(0);
  set_text = typed.set;
  tick = () => set_beats((beats) => beats + 1);
  const attach = useHindiKeyboard({ keyboard, typed, onText: typed.set });
  return (
    <>
      <textarea ref={attach} value={text} readOnly aria-label="box" />
      <output data-testid="shown">{text}</output>
    </>
  );
}

function press(box: HTMLTextAreaElement, { code, shift = false, altgr = false }: KeyPress) {
  box.dispatchEvent(
    new KeyboardEvent("keydown", {
      code,
      key: "x",
      shiftKey: shift,
      ctrlKey: altgr,
      altKey: altgr,
      bubbles: true,
      cancelable: true,
    }),
  );
}

const backspace = (box: HTMLTextAreaElement) =>
  box.dispatchEvent(
    new KeyboardEvent("keydown", { code: "Backspace", key: "Backspace", bubbles: true, cancelable: true }),
  );

function open(keyboard: HindiKeyboard) {
  const view = render(<Screen keyboard={keyboard} />);
  const box = view.getByLabelText("box") as HTMLTextAreaElement;
  const shown = () => view.getByTestId("shown").textContent;
  return { box, shown };
}

// Long enough that many keys arrive before the screen catches up once.
const KEYS: Record<Exclude<HindiKeyboard, "legacy">, string> = {
  inscript: "Yejl kf &s^ %ev *odOe ufxor bjd< h#keM y[]e ".repeat(4),
  "remington-gail": 'Hkkjr dh fganh Hkk"kk esa fyf[kr dk;Z '.repeat(4),
};

describe("keys typed faster than the screen redraws", () => {
  it.each(Object.entries(KEYS) as [HindiKeyboard, string][])(
    "%s: every key lands, in the box at once and on the screen once it catches up",
    async (keyboard, keys) => {
      const { box, shown } = open(keyboard);
      const presses = presses_of(keys);
      const expected = type_keys(keyboard, presses);
      // No commit between the keys: the screen's text is stale for all but the first.
      await act(async () => {
        for (const [index, key] of presses.entries()) {
          press(box, key);
          expect(box.value).toBe(type_keys(keyboard, presses.slice(0, index + 1)));
        }
      });
      expect(box.value).toBe(expected);
      expect(shown()).toBe(expected);
    },
  );

  it.each(Object.entries(KEYS) as [HindiKeyboard, string][])(
    "%s: an urgent redraw between keys (the clock) still showing an older text loses none",
    async (keyboard, keys) => {
      const { box, shown } = open(keyboard);
      const presses = presses_of(keys);
      await act(async () => {
        for (const [index, key] of presses.entries()) {
          press(box, key);
          if (index % 3 === 0) flushSync(tick);
          if (index % 7 === 0) backspace(box);
        }
      });
      let expected = "";
      const done: KeyPress[] = [];
      for (const [index, key] of presses.entries()) {
        done.push(key);
        if (index % 7 === 0) done.pop();
      }
      expected = type_keys(keyboard, done);
      expect(box.value).toBe(expected);
      expect(shown()).toBe(expected);
    },
  );

  it("a text the screen puts in (a reset, a resumed answer) is typed on from", async () => {
    const { box, shown } = open("inscript");
    await act(async () => {
      for (const key of presses_of("Yejl ")) press(box, key);
    });
    await act(async () => set_text("कि "));
    await act(async () => {
      for (const key of presses_of("Yejl")) press(box, key);
    });
    expect(shown()).toBe("कि भारत");
    expect(box.value).toBe("कि भारत");
  });
});
