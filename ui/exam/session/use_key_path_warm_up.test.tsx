// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { cleanup, render, waitFor } from "@testing-library/react";
import { StrictMode } from "react";
import { FULL_PASSAGE_MARKS } from "@/typing/passage_marks";
import { useKeyPathWarmUp, warm_up_text, WARM_UP_RENDERS, type WarmUpProps } from "./use_key_path_warm_up";

// A page that draws frames, as the program's does; test DOMs draw none.
const frames_due = new Set<ReturnType<typeof setTimeout>>();
beforeEach(() => {
  vi.stubGlobal("requestAnimationFrame", (run: FrameRequestCallback) => {
    const frame = setTimeout(() => {
      frames_due.delete(frame);
      run(performance.now());
    }, 16);
    frames_due.add(frame);
    return frame;
  });
  vi.stubGlobal("cancelAnimationFrame", (frame: ReturnType<typeof setTimeout>) => {
    frames_due.delete(frame);
    clearTimeout(frame);
  });
});
afterEach(async () => {
  cleanup();
  // A warm-up takes its tree down after the next frame: let that frame and the task it posts run while the page
  // still exists, or they run once the test's window is gone.
  await waitFor(() => expect(frames_due.size).toBe(0));
  await queued_tasks_run();
  vi.unstubAllGlobals();
});

const PASSAGE = "The quick brown fox jumps over the lazy dog. ".repeat(20);
const PROPS: WarmUpProps = {
  rawContent: PASSAGE,
  hindi: false,
  devlysStyle: { fontSize: 24 },
  englishStyle: { fontSize: 24 },
  marks: FULL_PASSAGE_MARKS,
};

function Screen({ props, renders }: { props: WarmUpProps | null; renders?: number }) {
  useKeyPathWarmUp(props, renders);
  return <textarea aria-label="Typing area" />;
}

const record = () => window.__kesto_warm_up!;
/** Lets every task already queued run: a warm-up still going would have queued its next slice among them. */
const queued_tasks_run = () =>
  new Promise((resolve) => setTimeout(resolve, 0)).then(() => new Promise((resolve) => setTimeout(resolve, 0)));

describe("the key path's warm-up", () => {
  it("renders the passage off the page until the first key, then never again, and leaves the screen's tree alone", async () => {
    window.__kesto_warm_up = undefined;
    const { container } = render(
      <StrictMode>
        <Screen props={PROPS} />
      </StrictMode>,
    );
    await waitFor(() => expect(record().renders).toBeGreaterThan(0));
    // Nothing of the passage drawn into the page.
    expect(container.innerHTML).toBe('<textarea aria-label="Typing area"></textarea>');
    expect(document.querySelector("[data-word-index]")).toBeNull();
    container.querySelector("textarea")!.dispatchEvent(new KeyboardEvent("keydown", { key: "a", bubbles: true }));
    expect(record().ended).toBe("key");
    const at_key = record().renders;
    expect(at_key).toBeLessThan(WARM_UP_RENDERS);
    await queued_tasks_run();
    expect(record().renders).toBe(at_key);
  });

  it.each([
    ["no screen yet", null, true],
    ["an empty paper", { ...PROPS, rawContent: "" }, true],
    ["a page that draws no frames", PROPS, false],
  ])("does nothing with %s", async (_, props, frames) => {
    if (!frames) vi.stubGlobal("requestAnimationFrame", undefined);
    window.__kesto_warm_up = undefined;
    render(<Screen props={props} />);
    await queued_tasks_run();
    expect(window.__kesto_warm_up).toBeUndefined();
  });

  it("stops by itself after its renders, and an input event stops it as a key does", async () => {
    window.__kesto_warm_up = undefined;
    render(<Screen props={PROPS} renders={30} />);
    await waitFor(() => expect(record().ended).toBe("done"));
    expect(record().renders).toBe(30);
    cleanup();
    window.__kesto_warm_up = undefined;
    render(<Screen props={PROPS} />);
    await waitFor(() => expect(record().renders).toBeGreaterThan(0));
    window.dispatchEvent(new InputEvent("beforeinput", { data: "a" }));
    expect(record().ended).toBe("key");
  });

  it("types the passage in order, now and then one wrong letter past the typed text", () => {
    const texts = Array.from({ length: 12 }, (_, step) => warm_up_text("abcdef", step));
    expect(texts).toEqual(["", "a", "ab", "abc", "abcd", "abcde", "", "a", "abx", "abc", "abcd", "abcde"]);
  });
});
