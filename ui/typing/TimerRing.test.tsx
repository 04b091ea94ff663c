// @vitest-environment jsdom
import { afterEach, describe, expect, it } from "vitest";
import { cleanup, render } from "@testing-library/react";
import { TimerRing } from "./TimerRing";

afterEach(cleanup);

const CIRCUMFERENCE = 2 * Math.PI * 42;

function ring(remainingSeconds: number, totalSeconds: number, mode = "mmss") {
  const { container } = render(
    <TimerRing remainingSeconds={remainingSeconds} totalSeconds={totalSeconds} mode={mode} />,
  );
  const arc = container.querySelectorAll("circle")[1];
  const [first, second] = Array.from(container.querySelectorAll("span"), (s) => s.textContent);
  return {
    colour: arc.getAttribute("stroke"),
    offset: Number(arc.getAttribute("stroke-dashoffset")),
    text: `${first} ${second}`,
  };
}

describe("TimerRing", () => {
  it.each([
    { remaining: 51, total: 100, colour: "#22c55e" },
    { remaining: 50, total: 100, colour: "#eab308" },
    { remaining: 26, total: 100, colour: "#eab308" },
    { remaining: 25, total: 100, colour: "#f97316" },
    { remaining: 11, total: 100, colour: "#f97316" },
    { remaining: 10, total: 100, colour: "#ef4444" },
    { remaining: 0, total: 100, colour: "#ef4444" },
  ])("$remaining of $total seconds left is $colour", ({ remaining, total, colour }) => {
    expect(ring(remaining, total).colour).toBe(colour);
  });

  it.each([
    { remaining: 300, total: 300, mode: "mmss", text: "05:00 left", colour: "#22c55e", offset: 0 },
    { remaining: 300, total: 300, mode: "percentage", text: "100% remaining", colour: "#22c55e", offset: 0 },
    // A third left is above a quarter, so yellow by the thresholds.
    {
      remaining: 1,
      total: 3,
      mode: "percentage",
      text: "33% remaining",
      colour: "#eab308",
      offset: (CIRCUMFERENCE * 2) / 3,
    },
    { remaining: 45, total: 0, mode: "percentage", text: "0% remaining", colour: "#ef4444", offset: CIRCUMFERENCE },
    { remaining: 45, total: 0, mode: "mmss", text: "00:45 left", colour: "#ef4444", offset: CIRCUMFERENCE },
    { remaining: 90, total: 120, mode: "", text: "01:30 left", colour: "#22c55e", offset: CIRCUMFERENCE / 4 },
    {
      remaining: 1,
      total: 200,
      mode: "Percentage",
      text: "00:01 left",
      colour: "#ef4444",
      offset: CIRCUMFERENCE * 0.995,
    },
  ])("$remaining of $total in mode '$mode' shows '$text'", ({ remaining, total, mode, text, colour, offset }) => {
    const drawn = ring(remaining, total, mode);
    expect(drawn.text).toBe(text);
    expect(drawn.colour).toBe(colour);
    expect(drawn.offset).toBeCloseTo(offset, 6);
  });

  it("rounds the percentage with halves going up", () => {
    expect(ring(1, 8, "percentage").text).toBe("13% remaining");
  });
});
