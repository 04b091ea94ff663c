// @vitest-environment jsdom
import { afterEach, describe, expect, it } from "vitest";
import { Profiler } from "react";
import { act, cleanup, render } from "@testing-library/react";
import { LiveTimerRing } from "./LiveTimerRing";
import { on_clock_beat } from "./clock_beat";
import { create_value_store } from "./value_store";

afterEach(cleanup);

const CIRCUMFERENCE = 2 * Math.PI * 42;

describe("LiveTimerRing", () => {
  it("draws each new second of its clock, and beats for it, without a render", () => {
    const clock = create_value_store(300);
    let commits = 0;
    let beats = 0;
    const stop_beats = on_clock_beat(() => beats++);
    const ring = (total: number, mode: string) => (
      <Profiler id="ring" onRender={() => commits++}>
        <LiveTimerRing clock={clock} totalSeconds={total} mode={mode} />
      </Profiler>
    );
    const { container, rerender } = render(ring(300, "mmss"));
    const drawn = () => {
      const arc = container.querySelectorAll("circle")[1];
      return {
        text: Array.from(container.querySelectorAll("span"), (span) => span.textContent).join(" "),
        colour: arc.getAttribute("stroke"),
        offset: Number(arc.getAttribute("stroke-dashoffset")).toFixed(3),
      };
    };
    const offset = (share: number) => (CIRCUMFERENCE * (1 - share)).toFixed(3);
    expect(drawn()).toEqual({ text: "05:00 left", colour: "#22c55e", offset: offset(1) });
    const rendered = commits;
    const beaten = beats;

    const seconds = [
      { left: 299, text: "04:59 left", colour: "#22c55e" },
      { left: 150, text: "02:30 left", colour: "#eab308" },
      { left: 30, text: "00:30 left", colour: "#ef4444" },
    ];
    for (const [index, second] of seconds.entries()) {
      act(() => clock.set(second.left));
      expect(drawn()).toEqual({ text: second.text, colour: second.colour, offset: offset(second.left / 300) });
      expect({ commits: commits - rendered, beats: beats - beaten }).toEqual({ commits: 0, beats: index + 1 });
    }

    // Other props are drawn at once, from the clock as it stands.
    rerender(ring(60, "percentage"));
    expect(drawn()).toEqual({ text: "50% remaining", colour: "#eab308", offset: offset(0.5) });
    stop_beats();
  });
});
