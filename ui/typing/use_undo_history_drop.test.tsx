// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { cleanup, render } from "@testing-library/react";
import { EDITS_BEFORE_DROP, EDITS_BEFORE_GAP, GAP_MS, QUIET_MS, useUndoHistoryDrop } from "./use_undo_history_drop";

beforeEach(() => {
  vi.useFakeTimers();
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

function Box() {
  return <textarea aria-label="box" ref={useUndoHistoryDrop()} />;
}

/** The rendered box with its value writes counted; each drop writes it twice. */
function counted_box() {
  const { getByLabelText, unmount } = render(<Box />);
  const box = getByLabelText("box") as HTMLTextAreaElement;
  const own = Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, "value")!;
  let writes = 0;
  Object.defineProperty(box, "value", {
    configurable: true,
    get: () => own.get!.call(box) as string,
    set: (text: string) => {
      writes++;
      own.set!.call(box, text);
    },
  });
  own.set!.call(box, "");
  const edit = (character: string) => {
    own.set!.call(box, own.get!.call(box) + character);
    box.dispatchEvent(new InputEvent("input", { inputType: "insertText", data: character, bubbles: true }));
  };
  return { box, edit, drops: () => writes / 2, unmount };
}

type Step = (box: ReturnType<typeof counted_box>) => void;
const edit: Step = ({ edit }) => edit("a");
const key: Step = ({ box }) => box.dispatchEvent(new KeyboardEvent("keydown", { key: "ArrowLeft", bubbles: true }));
const wait =
  (ms: number): Step =>
  () =>
    vi.advanceTimersByTime(ms);
const composing: Step = ({ box }) => box.dispatchEvent(new CompositionEvent("compositionstart", { bubbles: true }));
const composed: Step = ({ box }) => box.dispatchEvent(new CompositionEvent("compositionend", { bubbles: true }));
const removed: Step = ({ unmount }) => unmount();
const edits_apart = (count: number, ms: number): Step[] => [...Array(count)].flatMap(() => [edit, wait(ms)]);
const edits = (count: number): Step[] => Array<Step>(count).fill(edit);
const enough = edits(EDITS_BEFORE_DROP);

describe("dropping the typing box's undo history", () => {
  it.each<[string, Step[], number]>([
    ["not before a whole quiet time after the last edit", [...enough, wait(QUIET_MS - 1)], 0],
    ["once a quiet time after the last edit", [...enough, wait(QUIET_MS), wait(5 * QUIET_MS)], 1],
    ["not for fewer edits than are worth it", [...edits(EDITS_BEFORE_DROP - 1), wait(5 * QUIET_MS)], 0],
    ["put off by any key, an edit or not", [...enough, wait(QUIET_MS - 100), key, wait(QUIET_MS - 1)], 0],
    ["after the quiet time that follows the last key", [...enough, wait(QUIET_MS - 100), key, wait(QUIET_MS)], 1],
    [
      "counting edits afresh after a drop",
      [...enough, wait(QUIET_MS), ...edits(EDITS_BEFORE_DROP - 1), wait(3 * QUIET_MS)],
      1,
    ],
    ["never while a composition runs", [...enough, composing, wait(5 * QUIET_MS)], 0],
    ["a quiet time after a composition ends", [...enough, composing, wait(5 * QUIET_MS), composed, wait(QUIET_MS)], 1],
    ["not for a box gone from the screen", [...enough, removed, wait(QUIET_MS)], 0],
    // A steady typist never pauses a second; after many edits a short gap between keys is enough.
    ["not in gaps shorter than the short one, however many edits", edits_apart(EDITS_BEFORE_GAP * 2, GAP_MS - 1), 0],
    ["in a short gap once many edits piled up", edits_apart(EDITS_BEFORE_GAP, GAP_MS), 1],
    ["not in a short gap before that", edits_apart(EDITS_BEFORE_GAP - 1, GAP_MS), 0],
  ])("%s", (_name, steps, drops) => {
    const box = counted_box();
    for (const step of steps) step(box);
    expect(box.drops()).toBe(drops);
  });

  // The scroll position is kept too; only the real web view lays the box out (the end-to-end test checks it).
  it("keeps the text, selection, direction and focus, and tells the page of no edit", () => {
    const { box, edit: type, drops } = counted_box();
    const text = "the quick\nbrown fox ".repeat(Math.ceil(EDITS_BEFORE_DROP / 20));
    for (const character of text) type(character);
    box.focus();
    box.setSelectionRange(4, 9, "backward");
    const inputs = vi.fn();
    document.addEventListener("input", inputs);
    vi.advanceTimersByTime(QUIET_MS);
    document.removeEventListener("input", inputs);
    expect(drops()).toBe(1);
    expect(inputs).not.toHaveBeenCalled();
    expect([box.value, box.selectionStart, box.selectionEnd, box.selectionDirection]).toEqual([text, 4, 9, "backward"]);
    expect(document.activeElement).toBe(box);
  });

  it.each([
    ["historyUndo", true],
    ["historyRedo", true],
    ["insertText", false],
    ["deleteContentBackward", false],
  ])("refuses %s: %s", (input_type, refused) => {
    const { box } = counted_box();
    const event = new InputEvent("beforeinput", { inputType: input_type, cancelable: true, bubbles: true });
    box.dispatchEvent(event);
    expect(event.defaultPrevented).toBe(refused);
  });
});
