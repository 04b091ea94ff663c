// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { act, cleanup, fireEvent, screen } from "@testing-library/react";
import { APP_ROUTES } from "@/app/routes";
import type { CandidateExamRow } from "@/foundation/candidate_exam_row";
import type { DatabaseHandle, SqlValue } from "@/platform/database";
import { compute_typing_result } from "@/typing/scorer";
import {
  current_path,
  current_state,
  go_to,
  login_candidate,
  render_routes,
  STAND_IN_ROUTES,
} from "@/testing/render_routes";
import { use_ready_database } from "@/testing/ready_database";
import { clear_recorded_data } from "@/testing/clear_tables";
import { passage_renders } from "@/testing/counted_passage_view";
import { caret_word_index, typing_box_renders } from "@/testing/counted_typing_box";
import { SESSION_LOST_MESSAGE } from "./ExamSessionLost";

// The real passage view, counted, to show that the countdown does not redraw it.
vi.mock("@/typing/PassageView", async (load) =>
  (await import("@/testing/counted_passage_view")).counted_passage_view(load),
);

// The warm-up's renders off the page are counted in its own test; the counts here are of the screen's passage.
vi.mock("./use_key_path_warm_up", () => ({ useKeyPathWarmUp: () => {} }));

// The typing area's renders, counted at its box's hook.
vi.mock("@/typing/use_guarded_typing_box", async (load) =>
  (await import("@/testing/counted_typing_box")).counted_typing_box(load),
);

// The screen's renders, counted at its header (a plain wrapper re-renders whenever the screen does).
const screen_renders = vi.hoisted(() => ({ count: 0 }));
vi.mock("./ExamHeader", async (load) => {
  const real = await load<typeof import("./ExamHeader")>();
  return {
    ...real,
    ExamHeader: (props: Parameters<typeof real.ExamHeader>[0]) => {
      screen_renders.count++;
      return <real.ExamHeader {...props} />;
    },
  };
});

const PAPER = "the cat sat on the mat and the dog sat on the log";
const REFUSE_ASSIGNMENT_UPDATE =
  "CREATE TRIGGER refuse_assignment_update BEFORE UPDATE ON candidate_exam BEGIN SELECT RAISE(ABORT, 'disk is full'); END";
/** The host's text for the trigger's refusal. */
const REFUSED = "error returned from database: (code: 1811) disk is full";

const fixture = use_ready_database();
let db: DatabaseHandle;

beforeEach(async () => {
  db = fixture.db;
  await db.execute("DROP TRIGGER IF EXISTS refuse_assignment_update");
  await db.execute("DROP TRIGGER IF EXISTS refuse_autosave");
  await clear_recorded_data(db);
  await db.execute("INSERT INTO question_paper (paper_name, language, content) VALUES ('Set A', 'English', $1)", [
    PAPER,
  ]);
  // Only the countdown and the saves run on fake clocks; the host's answers and the test's waits stay real.
  vi.useFakeTimers({ toFake: ["setInterval", "clearInterval"] });
});

afterEach(() => {
  cleanup();
  vi.useRealTimers();
  vi.restoreAllMocks();
});

async function insert(table: string, row: Record<string, SqlValue>): Promise<number> {
  const columns = Object.keys(row);
  const { lastInsertId } = await db.execute(
    `INSERT INTO ${table} (${columns.join(", ")}) VALUES (${columns.map((_, i) => `$${i + 1}`).join(", ")})`,
    Object.values(row),
  );
  return lastInsertId;
}

/** A candidate assigned to a test of the given length, as the home hands them to the exam. */
async function seed_candidate(duration_minutes = 30, language = "English"): Promise<CandidateExamRow> {
  const test_id = await insert("test_master", {
    test_name: "March test",
    test_date: "2026-03-14",
    duration_minutes,
    time_display_mode: "mmss",
  });
  const id = await insert("candidate", { roll_number: "007", name_english: "Asha Verma", language });
  const exam_id = await insert("candidate_exam", { candidate_id: id, test_id, batch_id: 4, status: "Not Started" });
  return {
    id,
    roll_number: "007",
    name_english: "Asha Verma",
    name_hindi: "",
    place_name: "",
    mobile_number: "",
    language,
    remark: null,
    exam_id,
    status: "Not Started",
    test_id,
    batch_id: 4,
    test_name: "March test",
    batch_name: "Batch One",
    batch_start_time: null,
    batch_end_time: null,
  };
}

async function seed_session(candidate: CandidateExamRow, remaining: number, text?: string) {
  const session_id = await insert("exam_session", {
    candidate_id: candidate.id,
    test_id: candidate.test_id,
    batch_id: candidate.batch_id,
    start_time: "2026-03-14T09:00:00.000Z",
    remaining_seconds: remaining,
    status: "Paused",
  });
  if (text !== undefined) {
    await insert("exam_autosave", {
      session_id,
      typed_text: text,
      cursor_position: 2,
      remaining_seconds: remaining,
      saved_at: "2026-03-14T09:01:00.000Z",
    });
  }
  return session_id;
}

/** Polls with the real clock until the check passes. */
async function eventually<T>(check: () => Promise<T> | T): Promise<T> {
  const until = Date.now() + 5000;
  for (;;) {
    try {
      return await check();
    } catch (failure) {
      if (Date.now() > until) throw failure;
      await act(() => new Promise((resolve) => setTimeout(resolve, 10)));
    }
  }
}

const seconds = async (count: number) => {
  await act(async () => {
    vi.advanceTimersByTime(count * 1000);
  });
};

const SCREEN_ROUTES = [
  ...APP_ROUTES,
  ...STAND_IN_ROUTES,
  { path: "/candidate", screen: <p>candidate home</p>, guard: "candidate" as const },
  { path: "/completed", screen: <p>completed</p>, guard: "candidate" as const },
];

async function open_exam(candidate: CandidateExamRow) {
  render_routes(["/"], SCREEN_ROUTES);
  login_candidate(candidate);
  go_to("/exam", { candidate });
  await eventually(() => expect(screen.queryByText("Preparing exam...")).toBeNull());
}

const typing_area = () => screen.getByLabelText<HTMLTextAreaElement>("Typing area");
const timer_text = () => screen.getByText(/^\d\d:\d\d$/).textContent;
const type_text = (text: string) =>
  fireEvent.change(typing_area(), { target: { value: text, selectionStart: text.length } });
const sessions = () => db.select("SELECT id, remaining_seconds, status FROM exam_session ORDER BY id");
const assignment_status = async (candidate: CandidateExamRow) =>
  (await db.select<{ status: string }>("SELECT status FROM candidate_exam WHERE id = $1", [candidate.exam_id]))[0]
    .status;

describe("ExamPage start-up", () => {
  it("without navigation state goes to the main menu and writes nothing", async () => {
    const candidate = await seed_candidate();
    render_routes(["/"], SCREEN_ROUTES);
    login_candidate(candidate);
    go_to("/exam");
    expect(current_path()).toBe("/");
    await seconds(6);
    expect(await sessions()).toEqual([]);
  });

  it("starts a 30-minute test at 30:00 with a new session, and the assignment becomes 'In Progress'", async () => {
    const candidate = await seed_candidate(30);
    await open_exam(candidate);
    expect(timer_text()).toBe("30:00");
    expect(await sessions()).toEqual([{ id: expect.any(Number), remaining_seconds: 1800, status: "In Progress" }]);
    expect(await assignment_status(candidate)).toBe("In Progress");
    expect(document.activeElement).toBe(typing_area());
    expect(typing_area().placeholder).toBe("Start typing here...");
    await seconds(1);
    expect(timer_text()).toBe("29:59");
  });

  it.each([
    { minutes: 10, resumed_at: 600, shown: "10:00" },
    { minutes: 1, resumed_at: 60, shown: "01:00" },
  ])(
    "resumes a session saved with 1000 s at $resumed_at s after the test was cut to $minutes minutes, caret at the end",
    async ({ minutes, resumed_at, shown }) => {
      const candidate = await seed_candidate(minutes);
      const session_id = await seed_session(candidate, 1000, "the ca");
      await open_exam(candidate);
      expect(timer_text()).toBe(shown);
      expect(typing_area().value).toBe("the ca");
      expect(typing_area().selectionStart).toBe(6);
      screen.getByText("Resumed the previous attempt with the text and time that were saved.");
      expect(await sessions()).toEqual([{ id: session_id, remaining_seconds: resumed_at, status: "In Progress" }]);
    },
  );

  it("starts a new attempt with the full time and an empty box when the found session has no time left", async () => {
    const candidate = await seed_candidate(5);
    const old_id = await seed_session(candidate, 0, "old text");
    await open_exam(candidate);
    expect(timer_text()).toBe("05:00");
    expect(typing_area().value).toBe("");
    expect(screen.queryByText(/Resumed the previous attempt/)).toBeNull();
    expect(await sessions()).toEqual([
      { id: old_id, remaining_seconds: 0, status: "Paused" },
      { id: expect.any(Number), remaining_seconds: 300, status: "In Progress" },
    ]);
  });

  it("shows the no-paper message for a Hindi candidate without a Hindi paper, and Back goes home", async () => {
    const candidate = await seed_candidate(30, "Hindi");
    await open_exam(candidate);
    screen.getByText("No Hindi question paper found. Please load one in Question Paper setup first.");
    expect(await sessions()).toEqual([]);
    expect(await assignment_status(candidate)).toBe("Not Started");
    fireEvent.click(screen.getByRole("button", { name: "Back" }));
    expect(current_path()).toBe("/candidate");
  });

  it("shows the start-up failure as the fatal message", async () => {
    const candidate = await seed_candidate();
    await db.execute(REFUSE_ASSIGNMENT_UPDATE);
    vi.spyOn(console, "error").mockImplementation(() => {});
    await open_exam(candidate);
    screen.getByText(`Failed to start the exam: ${REFUSED}. Please go back and try again.`);
    expect(console.error).toHaveBeenCalledWith("Failed to initialize exam:", REFUSED);
  });
});

describe("ExamPage entry", () => {
  // Whatever a history entry carries, the exam runs only for the signed-in candidate's open assignment.
  it.each([
    {
      case: "another candidate's state",
      state: (own: CandidateExamRow) => ({ candidate: { ...own, id: own.id + 1 } }),
    },
    {
      case: "another assignment of the same candidate",
      state: (own: CandidateExamRow) => ({ candidate: { ...own, exam_id: own.exam_id + 1 } }),
    },
    { case: "no candidate at all", state: () => ({ sessionId: 4 }) },
  ])("with $case goes to the main menu and writes nothing", async ({ state }) => {
    const own = await seed_candidate();
    render_routes(["/"], SCREEN_ROUTES);
    login_candidate(own);
    go_to("/exam", state(own));
    expect(current_path()).toBe("/");
    await seconds(6);
    expect(await sessions()).toEqual([]);
    expect(await assignment_status(own)).toBe("Not Started");
  });

  it("for an assignment completed since the home read it, goes to the main menu and starts no second attempt", async () => {
    const candidate = await seed_candidate();
    const session_id = await seed_session(candidate, 900, "the cat");
    await db.execute("UPDATE exam_session SET status = 'Completed' WHERE id = $1", [session_id]);
    await db.execute("UPDATE candidate_exam SET status = 'Completed' WHERE id = $1", [candidate.exam_id]);
    render_routes(["/"], SCREEN_ROUTES);
    login_candidate({ ...candidate, status: "In Progress" });
    go_to("/exam", { candidate });
    await eventually(() => expect(current_path()).toBe("/"));
    await seconds(6);
    expect(await sessions()).toEqual([{ id: session_id, remaining_seconds: 900, status: "Completed" }]);
    expect(await assignment_status(candidate)).toBe("Completed");
  });
});

describe("ExamPage when its session vanishes", () => {
  it("stops, says so and keeps the typed text on screen to be saved", async () => {
    const candidate = await seed_candidate(30);
    await open_exam(candidate);
    type_text("the cat sat");
    // A reset from elsewhere empties the tables and the ids start again: a new row takes the old id.
    await db.execute("DELETE FROM exam_session");
    await db.execute(
      "INSERT INTO exam_session (id, candidate_id, test_id, start_time, status) VALUES (1, $1, 9, '2026-03-15T08:00:00.000Z', 'In Progress')",
      [candidate.id],
    );
    await seconds(5);
    await eventually(() => screen.getByText(SESSION_LOST_MESSAGE));
    expect(screen.getByLabelText<HTMLTextAreaElement>("Typed text").value).toBe("the cat sat");
    screen.getByRole("button", { name: "Save typed text" });
    await seconds(130);
    expect(await db.select("SELECT COUNT(*) AS n FROM exam_autosave")).toEqual([{ n: 0 }]);
    expect(await db.select("SELECT test_id, remaining_seconds, status FROM exam_session")).toEqual([
      { test_id: 9, remaining_seconds: null, status: "In Progress" },
    ]);
  });

  it("at the submit, shows the lost message instead of a success", async () => {
    const candidate = await seed_candidate(30);
    await open_exam(candidate);
    type_text("the cat");
    vi.spyOn(console, "error").mockImplementation(() => {});
    await db.execute("DELETE FROM exam_session");
    fireEvent.click(screen.getByRole("button", { name: "Finish Exam" }));
    fireEvent.click(screen.getByRole("button", { name: "Yes, Finish Now" }));
    await eventually(() => screen.getByText(SESSION_LOST_MESSAGE));
    expect(screen.queryByText("Exam Completed")).toBeNull();
    expect(await db.select("SELECT COUNT(*) AS n FROM result")).toEqual([{ n: 0 }]);
  });
});

describe("ExamPage while running", () => {
  it("pausing stops the countdown and the saves; the next autosave comes 5 s after un-pausing", async () => {
    const candidate = await seed_candidate(30);
    await open_exam(candidate);
    type_text("the cat");
    await seconds(2);
    fireEvent.click(screen.getByRole("button", { name: "Pause" }));
    screen.getByText("Exam paused. Click the play button to resume.");
    expect(typing_area().disabled).toBe(true);
    await eventually(async () =>
      expect((await sessions())[0]).toMatchObject({ remaining_seconds: 1798, status: "Paused" }),
    );

    await seconds(12);
    expect(timer_text()).toBe("29:58");
    expect(await db.select("SELECT id FROM exam_autosave")).toEqual([]);

    fireEvent.click(screen.getByRole("button", { name: "Resume" }));
    await eventually(() => expect(document.activeElement).toBe(typing_area()));
    await eventually(async () => expect((await sessions())[0].status).toBe("In Progress"));
    await act(async () => vi.advanceTimersByTime(4999));
    expect(await db.select("SELECT id FROM exam_autosave")).toEqual([]);
    await act(async () => vi.advanceTimersByTime(1));
    await eventually(async () =>
      expect(await db.select("SELECT typed_text, cursor_position, remaining_seconds FROM exam_autosave")).toEqual([
        { typed_text: "the cat", cursor_position: 7, remaining_seconds: 1793 },
      ]),
    );
  });

  it("shows a failing autosave until one succeeds, and the progress save still stores the time every 120 s", async () => {
    const candidate = await seed_candidate(30);
    await open_exam(candidate);
    const errors = vi.spyOn(console, "error").mockImplementation(() => {});
    await db.execute(
      "CREATE TRIGGER refuse_autosave BEFORE INSERT ON exam_autosave BEGIN SELECT RAISE(ABORT, 'disk is full'); END",
    );
    type_text("the cat");
    await seconds(5);
    await eventually(() => screen.getByText(/^Autosave is failing\. Keep typing/));
    expect(errors).toHaveBeenCalledWith("Autosave failed:", expect.stringContaining("disk is full"));
    await seconds(115);
    await eventually(async () => expect((await sessions())[0]).toMatchObject({ remaining_seconds: 1680 }));
    expect(typing_area().value).toBe("the cat");

    await db.execute("DROP TRIGGER refuse_autosave");
    await seconds(5);
    await eventually(() => expect(screen.queryByText(/^Autosave is failing/)).toBeNull());
    expect(await db.select("SELECT typed_text, remaining_seconds FROM exam_autosave")).toEqual([
      { typed_text: "the cat", remaining_seconds: 1675 },
    ]);
  });

  it("at rest saves the time every 5 s without sending the stored text again; typing sends what it added", async () => {
    await open_exam(await seed_candidate(30));
    const autosave = () => db.select("SELECT typed_text, cursor_position, remaining_seconds FROM exam_autosave");
    const invoke = vi.spyOn(fixture.host, "invoke");
    const calls_carrying = (text: string) =>
      invoke.mock.calls.filter(([, args]) => JSON.stringify(args).includes(JSON.stringify(text))).length;
    const steps = [
      { typed: "the cat", stored: "the cat", left: 1795, sent: "the cat" },
      { typed: null, stored: "the cat", left: 1790, sent: null },
      { typed: null, stored: "the cat", left: 1785, sent: null },
      { typed: "the cat sat", stored: "the cat sat", left: 1780, sent: " sat" },
    ];
    for (const step of steps) {
      invoke.mockClear();
      if (step.typed !== null) type_text(step.typed);
      await seconds(5);
      await eventually(async () =>
        expect(await autosave()).toEqual([
          { typed_text: step.stored, cursor_position: step.stored.length, remaining_seconds: step.left },
        ]),
      );
      const sent = { whole: calls_carrying(step.stored), piece: step.sent === null ? 0 : calls_carrying(step.sent) };
      expect({ left: step.left, ...sent }).toEqual({
        left: step.left,
        whole: step.sent === step.stored ? 1 : 0,
        piece: step.sent === null ? 0 : 1,
      });
    }
  });

  it("refuses paste, copy, cut and the context menu on the whole screen, and dropped text in the box", async () => {
    await open_exam(await seed_candidate());
    expect(fireEvent.paste(typing_area())).toBe(false);
    expect(fireEvent.copy(document.body)).toBe(false);
    expect(fireEvent.cut(typing_area())).toBe(false);
    expect(fireEvent.contextMenu(screen.getByText("Asha Verma"))).toBe(false);
    expect(fireEvent.drop(typing_area())).toBe(false);
  });

  it("a countdown tick redraws the clock alone, and a keystroke only the current word", async () => {
    await open_exam(await seed_candidate());
    const passage = screen.getByTestId("exam-passage");
    const changes: MutationRecord[] = [];
    const observer = new MutationObserver((records) => changes.push(...records));
    observer.observe(passage, { subtree: true, childList: true, attributes: true, characterData: true });
    const renders_before = passage_renders.count;
    expect(renders_before).toBeGreaterThan(0); // the count is of the view this screen draws
    const screen_renders_before = screen_renders.count;
    await seconds(3);
    await act(async () => {});
    expect(timer_text()).toBe("29:57");
    expect(passage_renders.count).toBe(renders_before);
    expect(screen_renders.count).toBe(screen_renders_before);
    expect(changes.filter((change) => !(change.target as Element).classList?.contains("passage-caret"))).toEqual([]);

    type_text("the c");
    // The passage follows a key one painted frame later (the test DOM's frames run on the faked interval timer).
    act(() => vi.advanceTimersByTime(50));
    await eventually(() => {
      const touched_words = new Set(
        changes
          .map((change) => (change.target as Element).closest?.("[data-word-index]")?.getAttribute("data-word-index"))
          .filter((index) => index !== undefined),
      );
      expect([...touched_words].sort()).toEqual(["0", "1"]);
    });
    observer.disconnect();
  });
});

// A key's text reaches the passage card and the typing box alone; the header, banners, cards and dialogs around
// them are left alone, so a long answer never pays for the whole screen per key.
describe("ExamPage keystrokes", () => {
  const inscript_key = (code: string) => () =>
    fireEvent.keyDown(typing_area(), { code, key: "x", bubbles: true, cancelable: true });
  it.each([
    {
      keyboard: "English",
      language: "English",
      keys: ["t", "th", "the", "the ", "the c"].map((text) => () => type_text(text)),
      typed: "the c",
    },
    {
      keyboard: "Inscript",
      language: "Hindi",
      // क ा म space क
      keys: ["KeyK", "KeyE", "KeyC", "Space", "KeyK"].map(inscript_key),
      typed: "\u0915\u093e\u092e \u0915",
    },
  ])(
    "$keyboard: a key renders the passage once, and neither the screen nor the typing area",
    async ({ language, keys, typed }) => {
      const candidate = await seed_candidate(30, language);
      if (language === "Hindi") {
        await db.execute("UPDATE test_master SET hindi_keyboard = 'inscript' WHERE id = $1", [candidate.test_id]);
        // A paper in the legacy font's letters, as stored; the screen shows it in Unicode for this keyboard.
        await db.execute("INSERT INTO question_paper (paper_name, language, content) VALUES ('Set H', 'Hindi', $1)", [
          "dke dh ckr",
        ]);
      }
      await open_exam(candidate);
      const screen_before = screen_renders.count;
      const passage_before = passage_renders.count;
      const area_before = typing_box_renders.count;
      expect(area_before).toBeGreaterThan(0); // the count is of the area this screen draws
      for (const [index, key] of keys.entries()) {
        key();
        act(() => vi.advanceTimersByTime(50));
        // The passage follows each key once its frame is out.
        await eventually(() => expect(passage_renders.count).toBeGreaterThanOrEqual(passage_before + index + 1));
      }
      expect(typing_area().value).toBe(typed);
      await eventually(() => expect(caret_word_index()).toBe(1));
      expect(passage_renders.count - passage_before).toBe(keys.length);
      expect(typing_box_renders.count).toBe(area_before);
      expect(screen_renders.count).toBe(screen_before);
    },
  );
});

describe("ExamPage submit", () => {
  it("finishing early with 1200 of 1800 s left scores over 600 s, stores 1200 and hands over on OK only", async () => {
    const candidate = await seed_candidate(30);
    const session_id = await seed_session(candidate, 1200, "");
    await open_exam(candidate);
    type_text("the cat sat on teh");
    fireEvent.click(screen.getByRole("button", { name: "Finish Exam" }));
    fireEvent.click(screen.getByRole("button", { name: "Yes, Finish Now" }));
    await eventually(() => screen.getByText("Exam Completed"));
    screen.getByText("Asha Verma's typing test has been submitted successfully.");

    const expected = compute_typing_result(PAPER, "the cat sat on teh", 600);
    expect(
      await db.select(
        "SELECT gross_wpm, net_wpm, total_characters, correct_characters, incorrect_characters, accuracy_percentage, typed_text FROM result WHERE session_id = $1",
        [session_id],
      ),
    ).toEqual([{ ...expected, typed_text: "the cat sat on teh" }]);
    expect(await sessions()).toEqual([{ id: session_id, remaining_seconds: 1200, status: "Completed" }]);
    expect(await assignment_status(candidate)).toBe("Completed");

    fireEvent.keyDown(document.activeElement!, { key: "Escape" });
    screen.getByText("Exam Completed");
    fireEvent.click(screen.getByRole("button", { name: "OK" }));
    expect(current_path()).toBe("/completed");
    expect(current_state()).toEqual({ candidate, sessionId: session_id, typedText: "the cat sat on teh" });
  });

  it("at time-out retries a failing submit on every tick until it lands, with one result row", async () => {
    const candidate = await seed_candidate(30);
    const session_id = await seed_session(candidate, 2, "the cat");
    await open_exam(candidate);
    const errors = vi.spyOn(console, "error").mockImplementation(() => {});
    const failed_submits = () => errors.mock.calls.filter(([lead]) => lead === "Failed to complete exam:").length;
    await db.execute(REFUSE_ASSIGNMENT_UPDATE);
    await seconds(2);
    await eventually(() => expect(failed_submits()).toBe(1));
    screen.getByText(`Could not save the result: ${REFUSED}`);
    expect(typing_area().value).toBe("the cat");
    expect(typing_area().disabled).toBe(false);
    await seconds(1);
    await eventually(() => expect(failed_submits()).toBe(2));
    await seconds(1);
    await eventually(() => expect(failed_submits()).toBe(3));

    await db.execute("DROP TRIGGER refuse_assignment_update");
    await seconds(1);
    await eventually(() => screen.getByText("Exam Completed"));
    expect(failed_submits()).toBe(3);
    expect(await db.select("SELECT session_id, total_characters FROM result")).toEqual([
      { session_id, total_characters: 7 },
    ]);
    expect(await sessions()).toEqual([{ id: session_id, remaining_seconds: 0, status: "Completed" }]);
  });

  it("'Retry saving' clears the message and submits at once", async () => {
    const candidate = await seed_candidate(30);
    await open_exam(candidate);
    vi.spyOn(console, "error").mockImplementation(() => {});
    await db.execute(REFUSE_ASSIGNMENT_UPDATE);
    fireEvent.click(screen.getByRole("button", { name: "Finish Exam" }));
    fireEvent.click(screen.getByRole("button", { name: "Yes, Finish Now" }));
    await eventually(() => screen.getByText(`Could not save the result: ${REFUSED}`));
    await db.execute("DROP TRIGGER refuse_assignment_update");
    fireEvent.click(screen.getByRole("button", { name: "Retry saving" }));
    expect(screen.queryByText(/Could not save the result/)).toBeNull();
    await eventually(() => screen.getByText("Exam Completed"));
    expect(await db.select("SELECT COUNT(*) AS n FROM result")).toEqual([{ n: 1 }]);
  });
});

describe("ExamPage: compensatory time and the test's conduct", () => {
  const give_extra_minutes = (candidate: CandidateExamRow, minutes: number) =>
    db.execute("UPDATE candidate SET extra_minutes = $1 WHERE id = $2", [minutes, candidate.id]);

  it("a 10-minute test with 5 extra minutes starts at 15:00 and scores over the whole time", async () => {
    const candidate = await seed_candidate(10);
    await give_extra_minutes(candidate, 5);
    await open_exam(candidate);
    expect(timer_text()).toBe("15:00");
    expect(await sessions()).toEqual([{ id: expect.any(Number), remaining_seconds: 900, status: "In Progress" }]);
    type_text("the cat");
    await seconds(900);
    await eventually(() => screen.getByText("Exam Completed"));
    const [stored] = await db.select<{ gross_wpm: number }>("SELECT gross_wpm FROM result");
    expect(stored.gross_wpm).toBe(compute_typing_result(PAPER, "the cat", 900).gross_wpm);
  });

  it.each([
    { stored: 700, shown: "11:40", resumed_at: 700 },
    { stored: 1000, shown: "15:00", resumed_at: 900 },
  ])("resumes from a stored $stored s at $resumed_at s with the extra minutes counted", async (row) => {
    const candidate = await seed_candidate(10);
    await give_extra_minutes(candidate, 5);
    const session_id = await seed_session(candidate, row.stored, "the ca");
    await open_exam(candidate);
    expect(timer_text()).toBe(row.shown);
    expect(await sessions()).toEqual([{ id: session_id, remaining_seconds: row.resumed_at, status: "In Progress" }]);
  });

  const set_conduct = (candidate: CandidateExamRow, columns: Record<string, SqlValue>) =>
    db.execute(
      `UPDATE test_master SET ${Object.keys(columns)
        .map((name, i) => `${name} = $${i + 1}`)
        .join(", ")} WHERE id = $${Object.keys(columns).length + 1}`,
      [...Object.values(columns), candidate.test_id],
    );

  it.each([
    { mode: "allowed", edits: ["the ca", "the c", "th", "the dog"], kept: "the dog" },
    { mode: "current_word", edits: ["the ca", "the c", "th", "the dog"], kept: "the dog" },
    { mode: "current_word", edits: ["the ca", "the c", "the ", "the"], kept: "the " },
    { mode: "none", edits: ["the ca", "the c", "xthe ca", "the cat"], kept: "the cat" },
  ])("backspace $mode: typing $edits keeps $kept, and the autosave stores what is shown", async (row) => {
    const candidate = await seed_candidate(30);
    await set_conduct(candidate, { backspace_mode: row.mode });
    await open_exam(candidate);
    for (const text of row.edits) type_text(text);
    expect(typing_area().value).toBe(row.kept);
    await seconds(5);
    await eventually(async () =>
      expect(await db.select("SELECT typed_text FROM exam_autosave")).toEqual([{ typed_text: row.kept }]),
    );
  });

  it("the lock refuses the space after the paper's last word; blind typing shows no colours until the end", async () => {
    const candidate = await seed_candidate(30);
    await set_conduct(candidate, { lock_after_last_word: 1, colour_mistakes: 0 });
    await open_exam(candidate);
    screen.getByText(/mistakes are not coloured until the end; typing stops after the last word/i);
    const typed = PAPER.replace("cat", "cot");
    type_text(typed);
    type_text(`${typed} `);
    type_text(`${typed} more`);
    expect(typing_area().value).toBe(typed);
    const passage = screen.getByTestId("exam-passage");
    expect(passage.querySelector(".text-green-600, .text-red-600, .line-through")).toBeNull();

    fireEvent.click(screen.getByRole("button", { name: "Finish Exam" }));
    fireEvent.click(screen.getByRole("button", { name: "Yes, Finish Now" }));
    await eventually(() => screen.getByText("Exam Completed"));
    act(() => vi.advanceTimersByTime(50));
    await eventually(() => expect(passage.querySelector(".text-red-600")?.textContent).toBe("a"));
  });
});

describe("ExamPage: pausing under the test's rules", () => {
  const START = new Date("2026-03-14T09:00:00.000Z");
  const at = (seconds_after: number) => new Date(START.getTime() + seconds_after * 1000).toISOString();
  const set_pause_rules = (
    candidate: CandidateExamRow,
    allowed: number,
    count: number | null,
    minutes: number | null,
  ) =>
    db.execute(
      "UPDATE test_master SET pause_allowed = $1, pause_max_count = $2, pause_max_minutes = $3 WHERE id = $4",
      [allowed, count, minutes, candidate.test_id],
    );
  const pause_log = () => db.select("SELECT paused_at, resumed_at FROM exam_pause ORDER BY id");
  const press_pause = () => fireEvent.click(screen.getByRole("button", { name: "Pause" }));
  const press_resume = () => fireEvent.click(screen.getByRole("button", { name: "Resume" }));
  const hidden_work = () => screen.getByTestId("exam-passage").closest("[aria-hidden='true']");

  beforeEach(() => {
    // The pause log's times come from the page's clock: it moves with the countdown here.
    vi.useFakeTimers({ toFake: ["setInterval", "clearInterval", "Date"], now: START });
  });

  it("hides the passage and the box while paused, logs each pause, and refuses the pause past the limit", async () => {
    const candidate = await seed_candidate(30);
    await set_pause_rules(candidate, 1, 2, null);
    await open_exam(candidate);
    screen.getByText("Pausing: at most 2 pauses.");
    type_text("the cat");
    expect(hidden_work()).toBeNull();

    press_pause();
    expect(hidden_work()?.className).toContain("invisible");
    screen.getByTestId("paused-cover");
    screen.getByText("Pause 1 of 2");
    await seconds(10);
    press_resume();
    expect(hidden_work()).toBeNull();
    await seconds(10);
    press_pause();
    await seconds(5);
    press_resume();
    await eventually(async () =>
      expect(await pause_log()).toEqual([
        { paused_at: at(0), resumed_at: at(10) },
        { paused_at: at(20), resumed_at: at(25) },
      ]),
    );

    press_pause();
    screen.getByText("You have used all 2 pauses allowed in this test.");
    expect(screen.queryByRole("button", { name: "Resume" })).toBeNull();
    expect(typing_area().disabled).toBe(false);
    expect(hidden_work()).toBeNull();
    await seconds(5);
    expect(await pause_log()).toHaveLength(2);
    expect((await sessions())[0]).toMatchObject({ status: "In Progress" });
  });

  it("resumes by itself once the pauses reach the test's paused minutes, and refuses another pause", async () => {
    const candidate = await seed_candidate(30);
    await set_pause_rules(candidate, 1, null, 1);
    await open_exam(candidate);
    press_pause();
    await seconds(30);
    press_resume();
    await seconds(5);
    press_pause();
    screen.getByText("Pause time left: 00:30");
    await seconds(29);
    screen.getByText("Exam paused. Click the play button to resume.");
    await seconds(1);
    screen.getByText("The pause time allowed in this test is used up, so the test has resumed.");
    expect(screen.queryByText("Exam paused. Click the play button to resume.")).toBeNull();
    expect(typing_area().disabled).toBe(false);
    await eventually(async () =>
      expect(await pause_log()).toEqual([
        { paused_at: at(0), resumed_at: at(30) },
        { paused_at: at(35), resumed_at: at(65) },
      ]),
    );
    // The pause log and the status are written together.
    expect((await sessions())[0]).toMatchObject({ status: "In Progress" });
    // The countdown runs again: 5 s ran between the pauses.
    await seconds(3);
    expect(timer_text()).toBe("29:52");

    press_pause();
    screen.getByText("You have used all 1 minute of pause time allowed in this test.");
  });

  it("shows no pause button when the test does not allow pausing", async () => {
    const candidate = await seed_candidate(30);
    await set_pause_rules(candidate, 0, 3, 3);
    await open_exam(candidate);
    screen.getByText("Pausing is not allowed in this test.");
    expect(screen.queryByRole("button", { name: "Pause" })).toBeNull();
  });

  it("ends a pause an ended program left open where the allowance ran out, and resumes un-paused", async () => {
    const candidate = await seed_candidate(30);
    await set_pause_rules(candidate, 1, null, 1);
    const session_id = await seed_session(candidate, 900, "the ca");
    // 50 s paused earlier, then a pause begun two hours ago that no one ended.
    for (const [paused_at, resumed_at] of [
      [at(-7300), at(-7250)],
      [at(-7200), null],
    ]) {
      await db.execute("INSERT INTO exam_pause (session_id, paused_at, resumed_at) VALUES ($1, $2, $3)", [
        session_id,
        paused_at,
        resumed_at,
      ]);
    }
    await open_exam(candidate);
    expect(typing_area().disabled).toBe(false);
    expect(await pause_log()).toEqual([
      { paused_at: at(-7300), resumed_at: at(-7250) },
      { paused_at: at(-7200), resumed_at: at(-7190) },
    ]);
    press_pause();
    screen.getByText("You have used all 1 minute of pause time allowed in this test.");
  });

  it("a submit while paused ends the pause with the result", async () => {
    const candidate = await seed_candidate(30);
    await open_exam(candidate);
    press_pause();
    await seconds(7);
    fireEvent.click(screen.getByRole("button", { name: "Finish Exam" }));
    fireEvent.click(screen.getByRole("button", { name: "Yes, Finish Now" }));
    await eventually(() => screen.getByText("Exam Completed"));
    const [result] = await db.select<{ completed_on: string }>("SELECT completed_on FROM result");
    expect(result.completed_on).toBe(at(7));
    expect(await pause_log()).toEqual([{ paused_at: at(0), resumed_at: at(7) }]);
  });
});
