// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from "vitest";
import { act, cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { DEFAULT_TYPING_CONDUCT } from "@/typing/conduct/typing_conduct";
import { PracticeRunningView } from "./PracticeRunningView";
import { passage_renders } from "@/testing/counted_passage_view";
import { caret_word_index, typing_box_renders } from "@/testing/counted_typing_box";

// The real passage view, counted: the running view hands it fresh props whenever the view itself renders.
vi.mock("@/typing/PassageView", async (load) =>
  (await import("@/testing/counted_passage_view")).counted_passage_view(load),
);

// The typing area's renders, counted at its box's hook.
vi.mock("@/typing/use_guarded_typing_box", async (load) =>
  (await import("@/testing/counted_typing_box")).counted_typing_box(load),
);

// The view's renders, counted at its controls (a plain wrapper re-renders whenever the view does).
const view_renders = vi.hoisted(() => ({ count: 0 }));
vi.mock("./PracticeControls", async (load) => {
  const real = await load<typeof import("./PracticeControls")>();
  return {
    ...real,
    PracticeControls: (props: Parameters<typeof real.PracticeControls>[0]) => {
      view_renders.count++;
      return <real.PracticeControls {...props} />;
    },
  };
});

// The texts' scoring, counted: a new second alone should not read the texts again.
const texts_scored = vi.hoisted(() => ({ count: 0 }));
vi.mock("./live_letter_count", async (load) => {
  const real = await load<typeof import("./live_letter_count")>();
  return {
    create_live_letter_count: (passage: string) => {
      const live = real.create_live_letter_count(passage);
      return {
        count: (typed: string) => {
          texts_scored.count++;
          return live.count(typed);
        },
      };
    },
  };
});

afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

const PASSAGE = {
  id: 1,
  title: "Cats",
  language: "English",
  content: "the cat sat on the mat",
  difficulty_level: "Easy",
};

function open_view(limitSeconds: number) {
  vi.useFakeTimers({ toFake: ["setInterval", "clearInterval"] });
  render(
    <PracticeRunningView
      passage={PASSAGE}
      hindi={false}
      limitSeconds={limitSeconds}
      hindiStyle={{ fontSize: 24 }}
      englishStyle={{ fontSize: 20 }}
      conduct={DEFAULT_TYPING_CONDUCT}
      onFinish={() => {}}
      onRestart={() => {}}
    />,
  );
}

const figure = (label: string) => screen.getByText(label).nextElementSibling?.textContent;
const time_left = () => screen.getByText("left").previousElementSibling?.textContent;

describe("the practice screen at rest", () => {
  it.each([
    { name: "a 5-minute limit", limitSeconds: 300, clock: () => time_left(), before: "04:59", after: "04:56" },
    { name: "no limit", limitSeconds: 0, clock: () => figure("Elapsed"), before: "00:01", after: "00:04" },
  ])(
    "with $name, a second redraws the clock and the live figures, never the passage, nor scores the texts again",
    async ({ limitSeconds, clock, before, after }) => {
      open_view(limitSeconds);
      fireEvent.change(screen.getByLabelText("Typing box"), { target: { value: "the" } });
      act(() => vi.advanceTimersByTime(1000));
      // The figures follow a key one painted frame later.
      await waitFor(() => expect([clock(), figure("Net WPM"), figure("Accuracy")]).toEqual([before, "36", "100%"]));
      const renders = passage_renders.count;
      expect(renders).toBeGreaterThan(0); // the count is of the view this screen draws
      const scored = texts_scored.count;
      expect(scored).toBeGreaterThan(0); // the count is of the figures this screen shows
      act(() => vi.advanceTimersByTime(3000));
      // Three letters over four seconds: 3 / 5 words in 4/60 of a minute.
      expect([clock(), figure("Net WPM"), figure("Accuracy")]).toEqual([after, "9", "100%"]);
      expect(passage_renders.count).toBe(renders);
      expect(texts_scored.count).toBe(scored);
    },
  );
});

describe("the practice screen while typing", () => {
  it("a key renders the passage once and the figures, not the typing area nor the view around them", async () => {
    open_view(0);
    const box = screen.getByLabelText<HTMLTextAreaElement>("Typing box");
    // The first letter starts the clock, which the view shows.
    const at_start = passage_renders.count;
    fireEvent.change(box, { target: { value: "t" } });
    act(() => vi.advanceTimersByTime(50));
    await waitFor(() => expect(passage_renders.count).toBeGreaterThan(at_start));
    const view_before = view_renders.count;
    const passage_before = passage_renders.count;
    const area_before = typing_box_renders.count;
    expect(area_before).toBeGreaterThan(0); // the count is of the area this view draws
    const keys = ["th", "the", "the ", "the c"];
    for (const [index, text] of keys.entries()) {
      fireEvent.change(box, { target: { value: text } });
      act(() => vi.advanceTimersByTime(50));
      // The passage follows each key once its frame is out.
      await waitFor(() => expect(passage_renders.count).toBeGreaterThanOrEqual(passage_before + index + 1));
    }
    expect(box.value).toBe("the c");
    await waitFor(() => expect(caret_word_index()).toBe(1));
    await waitFor(() => expect(figure("Accuracy")).toBe("100%"));
    expect(passage_renders.count - passage_before).toBe(keys.length);
    expect(typing_box_renders.count).toBe(area_before);
    expect(view_renders.count).toBe(view_before);
    // React leaves the box's text to the box: no copy of the answer as its default text.
    expect(box.childNodes).toHaveLength(0);
  });
});
