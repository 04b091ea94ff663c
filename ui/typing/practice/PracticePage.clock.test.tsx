// @vitest-environment jsdom
import { useEffect, type ReactNode } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { act, cleanup, configure, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { MemoryRouter } from "react-router";
import { AppProviders } from "@/app/AppProviders";
import type { CandidateExamRow } from "@/foundation/candidate_exam_row";
import { useSession } from "@/foundation/session";
import { DEFAULT_SETTINGS } from "@/foundation/settings/settings";
import { button_named } from "@/testing/button_named";
import { use_ready_database } from "@/testing/ready_database";
import { PracticePage } from "./PracticePage";

const PASSAGE = "the cat sat";
const CANDIDATE = { id: 41, name_english: "  Asha Verma ", language: "English" } as CandidateExamRow;

const fixture = use_ready_database();

// Each step waits on the real host, which is slower while other test files run beside this one.
configure({ asyncUtilTimeout: 5000 });

afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

beforeEach(async () => {
  await fixture.db.execute("DELETE FROM practice_master");
  await fixture.db.execute("DELETE FROM practice_result");
  await fixture.db.execute(
    "INSERT INTO practice_master (title, language, content, difficulty_level) VALUES ('Cats', 'English', $1, 'Easy')",
    [PASSAGE],
  );
});

function AsCandidate({ candidate, children }: { candidate: CandidateExamRow | null; children: ReactNode }) {
  const { session, loginCandidate } = useSession();
  useEffect(() => {
    if (candidate) loginCandidate(candidate);
  }, [candidate, loginCandidate]);
  return candidate && session.role !== "candidate" ? null : children;
}

/** Opens the screen, starts the attempt and hands the clock to fake timers. */
async function start_practice(minutes: number, candidate: CandidateExamRow | null) {
  render(
    <AppProviders settings={{ ...DEFAULT_SETTINGS, practice_default_minutes: minutes }}>
      <MemoryRouter>
        <AsCandidate candidate={candidate}>
          <PracticePage />
        </AsCandidate>
      </MemoryRouter>
    </AppProviders>,
  );
  await screen.findByText(`Selected: Cats (${PASSAGE.length} characters)`);
  fireEvent.click(button_named("Start practice"));
  // Only the clock's intervals are faked; the database answers on real time.
  vi.useFakeTimers({ toFake: ["setInterval", "clearInterval"] });
}

type Step =
  | { type: string }
  | { ms: number }
  | { click: "Pause" | "Resume" | "Finish" | "Finish twice" }
  | { header: Record<string, string> }
  | { finished: boolean }
  | { typedAfterFiring: string };

const seconds = (n: number): Step => ({ ms: n * 1000 });

function typing_box(): HTMLTextAreaElement {
  return screen.getByLabelText("Typing box");
}

/** The header's figures by label, read from the running view. */
function header_figure(label: string): string {
  if (label === "left") return screen.getByText("left").previousElementSibling?.textContent ?? "";
  return screen.getByText(label).nextElementSibling?.textContent ?? "";
}

async function run_step(step: Step) {
  if ("typedAfterFiring" in step) {
    // The firing's finish is drawn in a later task, so a keystroke can still reach the box in between.
    const box = typing_box();
    act(() => {
      vi.advanceTimersByTime(1000);
      fireEvent.change(box, { target: { value: step.typedAfterFiring } });
    });
  } else if ("type" in step) {
    fireEvent.change(typing_box(), { target: { value: step.type } });
  } else if ("ms" in step) {
    act(() => vi.advanceTimersByTime(step.ms));
  } else if ("click" in step) {
    const name = step.click === "Finish twice" ? "Finish" : step.click;
    const target = button_named(name);
    act(() => {
      target.click();
      if (step.click === "Finish twice") target.click();
    });
  } else if ("header" in step) {
    // The live figures follow a key one painted frame later.
    await waitFor(() => {
      for (const [label, value] of Object.entries(step.header)) expect(header_figure(label), label).toBe(value);
    });
  } else {
    expect(screen.queryByText("Practice complete") !== null).toBe(step.finished);
  }
}

interface ClockCase {
  name: string;
  minutes: number;
  candidate?: CandidateExamRow | null;
  steps: Step[];
  stored: Record<string, unknown>;
}

const CLOCK_CASES: ClockCase[] = [
  {
    name: "finishes the moment the typed text reaches the passage's length, errors and all",
    minutes: 1,
    steps: [
      { type: "t" },
      seconds(3),
      { type: "thX cat sa" },
      { finished: false },
      { type: "thX cat saX" },
      { finished: true },
    ],
    stored: { elapsed_seconds: 3, duration_seconds: 60, total_characters: 11, correct_characters: 9 },
  },
  {
    name: "makes a typist who left a letter out type on past the passage's end",
    minutes: 1,
    steps: [{ type: "th cat sat" }, seconds(2), { finished: false }, { type: "th cat sat " }, { finished: true }],
    stored: { elapsed_seconds: 2, total_characters: 11, correct_characters: 2 },
  },
  {
    name: "ends a 1-minute limit with the 60th firing after the first letter, scored over one minute",
    minutes: 1,
    steps: [
      { header: { "Net WPM": "—", Accuracy: "—", left: "01:00" } },
      { type: "the" },
      seconds(59),
      { header: { left: "00:01" } },
      { finished: false },
      seconds(1),
      { finished: true },
    ],
    stored: { elapsed_seconds: 60, duration_seconds: 60, gross_wpm: 0.6, net_wpm: 0.6, accuracy_percentage: 100 },
  },
  {
    name: "stores 0 seconds for Finish before the first firing and scores it as one second",
    minutes: 0,
    steps: [
      { header: { Elapsed: "00:00" } },
      { type: "the" },
      { ms: 999 },
      { header: { Elapsed: "00:00", "Net WPM": "36", Accuracy: "100%" } },
      { click: "Finish" },
    ],
    stored: { elapsed_seconds: 0, duration_seconds: 0, gross_wpm: 36, net_wpm: 36, total_characters: 3 },
  },
  {
    name: "loses the part-second before a pause: the 11th firing comes one second after resuming",
    minutes: 0,
    steps: [
      { type: "t" },
      { ms: 10_700 },
      { click: "Pause" },
      seconds(30),
      { header: { Elapsed: "00:10" } },
      { click: "Resume" },
      { ms: 999 },
      { header: { Elapsed: "00:10" } },
      { ms: 1 },
      { header: { Elapsed: "00:11" } },
      { click: "Finish" },
    ],
    stored: { elapsed_seconds: 11, duration_seconds: 0 },
  },
  {
    name: "keeps the clock running when the box is emptied, with Net WPM 0",
    minutes: 5,
    steps: [
      { type: "the" },
      seconds(2),
      { type: "" },
      { header: { "Net WPM": "0", Accuracy: "0%" } },
      seconds(3),
      { header: { left: "04:55" } },
      { type: "th" },
      { click: "Finish" },
    ],
    stored: { elapsed_seconds: 5, duration_seconds: 300, total_characters: 2 },
  },
  {
    name: "finishes only once when Finish is pressed twice",
    minutes: 2,
    steps: [{ type: "the c" }, seconds(4), { click: "Finish twice" }],
    stored: { elapsed_seconds: 4, total_characters: 5 },
  },
  {
    name: "finishes only once when the last letter and the time limit come together",
    minutes: 1,
    steps: [{ type: "the cat sa" }, seconds(59), { typedAfterFiring: PASSAGE }],
    stored: { elapsed_seconds: 60, total_characters: 10, correct_characters: 10 },
  },
  {
    name: "stores no candidate and an empty name when nobody is logged in",
    minutes: 1,
    candidate: null,
    steps: [{ type: "the" }, seconds(1), { click: "Finish" }],
    stored: { candidate_id: null, typist_name: "" },
  },
];

describe("practice clock and finishing", () => {
  it.each(CLOCK_CASES)("$name", async ({ minutes, candidate = CANDIDATE, steps, stored }) => {
    await start_practice(minutes, candidate);
    for (const step of steps) await run_step(step);
    await screen.findByText("Practice complete");
    vi.useRealTimers();
    const rows = await waitFor(async () => {
      const found = await fixture.db.select<Record<string, unknown>>("SELECT * FROM practice_result");
      expect(found).toHaveLength(1);
      return found;
    });
    expect(rows[0]).toMatchObject({
      passage_title: "Cats",
      language: "English",
      candidate_id: candidate?.id ?? null,
      typist_name: candidate ? "Asha Verma" : "",
      ...stored,
    });
    // Give a second save the chance to arrive.
    await new Promise((resolve) => setTimeout(resolve, 50));
    expect(await fixture.db.select("SELECT id FROM practice_result")).toHaveLength(1);
  });
});
