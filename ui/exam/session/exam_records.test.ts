import { beforeEach, describe, expect, it, vi } from "vitest";
import type { DatabaseHandle, SqlValue } from "@/platform/database";
import { compute_typing_result } from "@/typing/scorer";
import { use_ready_database } from "@/testing/ready_database";
import {
  autosave_exam,
  create_exam_session,
  ExamSessionLostError,
  find_resumable_session,
  load_exam_setup,
  load_submitted_exam,
  submit_exam_result,
  update_session_progress,
} from "./exam_records";
import { clear_recorded_data } from "@/testing/clear_tables";
import { SavedAutosave } from "./saved_autosave";

const fixture = use_ready_database();
let db: DatabaseHandle;

beforeEach(async () => {
  db = fixture.db;
  await db.execute("DROP TRIGGER IF EXISTS refuse_assignment_update");
  await db.execute("DROP TRIGGER IF EXISTS refuse_session_completion");
  await clear_recorded_data(db);
});

async function insert(table: string, row: Record<string, SqlValue>): Promise<number> {
  const columns = Object.keys(row);
  const places = columns.map((_, i) => `$${i + 1}`);
  const { lastInsertId } = await db.execute(
    `INSERT INTO ${table} (${columns.join(", ")}) VALUES (${places.join(", ")})`,
    Object.values(row),
  );
  return lastInsertId;
}

function add_test(duration_minutes = 30, test_name = "March typing test") {
  return insert("test_master", { test_name, test_date: "2026-03-14", duration_minutes, time_display_mode: "mmss" });
}

function add_session(candidate_id: number, test_id: number, remaining_seconds: SqlValue, status = "In Progress") {
  return insert("exam_session", {
    candidate_id,
    test_id,
    batch_id: 1,
    start_time: "2026-03-14T09:00:00.000Z",
    remaining_seconds,
    status,
  });
}

function add_autosave(
  session_id: number,
  typed_text: string | null,
  cursor_position: number | null,
  remaining: number,
) {
  return insert("exam_autosave", {
    session_id,
    typed_text,
    cursor_position,
    remaining_seconds: remaining,
    saved_at: "2026-03-14T09:05:00.000Z",
  });
}

const select = (query: string, values: SqlValue[] = []) => db.select(query, values);

describe("load_exam_setup", () => {
  it("returns the test's values with the paper of the language, compared exactly", async () => {
    const test_id = await add_test(45);
    const paper_id = await insert("question_paper", { paper_name: "Set A", language: "Hindi", content: "Hkkjr" });
    expect(await load_exam_setup(test_id, "Hindi")).toEqual({
      duration_minutes: 45,
      time_display_mode: "mmss",
      question_paper: { id: paper_id, paper_name: "Set A", content: "Hkkjr" },
    });
    expect(await load_exam_setup(test_id, "hindi")).toEqual({
      duration_minutes: 45,
      time_display_mode: "mmss",
      question_paper: null,
    });
  });

  it("returns nothing for a missing test even when a paper exists", async () => {
    await insert("question_paper", { paper_name: "Set A", language: "English", content: "the cat" });
    expect(await load_exam_setup(999, "English")).toBeNull();
  });
});

describe("find_resumable_session", () => {
  it.each([
    { case: "the autosave's smaller time", session: 300, autosave: 295, found: 295 },
    { case: "the session's smaller time", session: 280, autosave: 295, found: 280 },
    { case: "the session's time without autosave", session: 300, autosave: null, found: 300 },
    { case: "0 for NULL and no autosave", session: null, autosave: null, found: 0 },
    { case: "the autosave's time when the session's is NULL", session: null, autosave: 40, found: 40 },
    { case: "0 for a stored text that is no number", session: "soon", autosave: null, found: 0 },
  ])("takes $case", async ({ session, autosave, found }) => {
    const session_id = await add_session(7, 3, session);
    if (autosave !== null) await add_autosave(session_id, "the ca", 6, autosave);
    expect(await find_resumable_session(7, 3)).toEqual({
      session_id,
      start_time: "2026-03-14T09:00:00.000Z",
      typed_text: autosave === null ? "" : "the ca",
      cursor_position: autosave === null ? 0 : 6,
      remaining_seconds: found,
    });
  });

  it("reads a NULL autosave text and caret as empty text and 0", async () => {
    const session_id = await add_session(7, 3, 300);
    await add_autosave(session_id, null, null, 290);
    expect(await find_resumable_session(7, 3)).toEqual({
      session_id,
      start_time: "2026-03-14T09:00:00.000Z",
      typed_text: "",
      cursor_position: 0,
      remaining_seconds: 290,
    });
  });

  it("finds the newer of two unfinished sessions, a paused one too, and never a completed one", async () => {
    await add_session(7, 3, 500);
    const newer = await add_session(7, 3, 400, "Paused");
    await add_session(7, 4, 100);
    await add_session(8, 3, 100);
    expect((await find_resumable_session(7, 3))?.session_id).toBe(newer);

    await add_session(9, 3, 100, "Completed");
    expect(await find_resumable_session(9, 3)).toBeNull();
  });
});

describe("session writes", () => {
  it("creates an 'In Progress' session with the full time and moves it through progress and pause", async () => {
    const before = new Date().toISOString();
    const session = await create_exam_session(7, 3, 2, 1800);
    const session_id = session.id;
    const [created] = await select("SELECT * FROM exam_session WHERE id = $1", [session_id]);
    expect(created).toMatchObject({
      candidate_id: 7,
      test_id: 3,
      batch_id: 2,
      end_time: null,
      remaining_seconds: 1800,
      status: "In Progress",
    });
    expect(String(created.start_time) >= before).toBe(true);
    expect(created.start_time).toMatch(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/);
    expect(session).toEqual({ id: session_id, candidate_id: 7, start_time: created.start_time });

    await update_session_progress(session, 1700, "Paused");
    await update_session_progress(session, 1690);
    expect(await select("SELECT remaining_seconds, status FROM exam_session WHERE id = $1", [session_id])).toEqual([
      { remaining_seconds: 1690, status: "In Progress" },
    ]);
  });

  it("keeps one autosave row holding the second save, and the session's time follows", async () => {
    const session = await create_exam_session(7, 3, 2, 1800);
    const session_id = session.id;
    await update_session_progress(session, 1790, "Paused");
    await autosave_exam(session, "the", 3, 1780);
    await autosave_exam(session, "the cat\nsat", 5, 1775);
    expect(
      await select("SELECT typed_text, cursor_position, remaining_seconds FROM exam_autosave WHERE session_id = $1", [
        session_id,
      ]),
    ).toEqual([{ typed_text: "the cat\nsat", cursor_position: 5, remaining_seconds: 1775 }]);
    // An autosave leaves the status alone.
    expect(await select("SELECT remaining_seconds, status FROM exam_session WHERE id = $1", [session_id])).toEqual([
      { remaining_seconds: 1775, status: "Paused" },
    ]);
  });

  it("keeps one autosave row holding the last text when saves overlap", async () => {
    const session = await create_exam_session(7, 3, 2, 1800);
    const session_id = session.id;
    const saves = ["t", "th", "the", "the c", "the ca"].map((text, i) =>
      autosave_exam(session, text, text.length, 1800 - i),
    );
    await Promise.all(saves);
    expect(
      await select("SELECT typed_text, remaining_seconds FROM exam_autosave WHERE session_id = $1", [session_id]),
    ).toEqual([{ typed_text: "the ca", remaining_seconds: 1796 }]);
    expect(await select("SELECT remaining_seconds FROM exam_session WHERE id = $1", [session_id])).toEqual([
      { remaining_seconds: 1796 },
    ]);
  });
});

describe("autosave_exam, knowing what the row holds", () => {
  /** Whether a call to the host carried `text` as one of its values (the bridge still runs for real). */
  function texts_sent() {
    const invoke = vi.spyOn(fixture.host, "invoke");
    invoke.mockClear();
    return (text: string) => {
      const carried = invoke.mock.calls.filter(([, args]) => JSON.stringify(args).includes(JSON.stringify(text)));
      invoke.mockClear();
      return carried.length;
    };
  }
  const stored = async (session_id: number) => ({
    autosave: await select(
      "SELECT typed_text, cursor_position, remaining_seconds FROM exam_autosave WHERE session_id = $1",
      [session_id],
    ),
    session: await select("SELECT remaining_seconds FROM exam_session WHERE id = $1", [session_id]),
  });
  const row = (typed_text: string, cursor_position: number, remaining_seconds: number) => ({
    autosave: [{ typed_text, cursor_position, remaining_seconds }],
    session: [{ remaining_seconds }],
  });

  it.each([
    {
      case: "an unchanged text is not sent again, while its caret and time are saved",
      steps: [
        { text: "the cat", caret: 7, whole: 1 },
        { text: "the cat", caret: 3, whole: 0 },
        { text: "the cat", caret: 3, whole: 0 },
      ],
    },
    {
      case: "a changed text is sent from where it leaves the stored one",
      steps: [
        { text: "the", caret: 3, whole: 1 },
        { text: "the cat", caret: 7, whole: 0 },
        { text: "the ca", caret: 6, whole: 0 },
        { text: "the cow sat", caret: 11, whole: 0 },
        { text: "the cow", caret: 7, whole: 0 },
        // Nothing in common: the whole text is the change.
        { text: "a cow", caret: 5, whole: 1 },
        { text: "a cow\nsat", caret: 9, whole: 0 },
      ],
    },
    {
      case: "Hindi and characters beyond the basic plane are cut where the database counts characters",
      steps: [
        { text: "नमस्ते 😀 a", caret: 10, whole: 1 },
        { text: "नमस्ते 😀 ab", caret: 11, whole: 0 },
        { text: "नमस्ते 😀", caret: 8, whole: 0 },
        { text: "नमस्ते 😁", caret: 8, whole: 0 },
        { text: "नमस्ते 😁😀क्ष", caret: 12, whole: 0 },
        { text: "नमस्ते 😁😀क्", caret: 11, whole: 0 },
      ],
    },
  ])("$case", async ({ steps }) => {
    const session = await create_exam_session(7, 3, 2, 1800);
    const saved = new SavedAutosave();
    const sent = texts_sent();
    let seconds = 1800;
    for (const step of steps) {
      seconds -= 5;
      await autosave_exam(session, step.text, step.caret, seconds, saved);
      expect({ text: step.text, whole: sent(step.text) }).toEqual({ text: step.text, whole: step.whole });
      expect(await stored(session.id)).toEqual(row(step.text, step.caret, seconds));
    }
  });

  it.each([
    { at: "a save with the text", first_text: "the", refused_text: "the cat" },
    { at: "a save of the time alone", first_text: "the cat", refused_text: "the cat" },
  ])("after $at fails, the next save sends the text again", async ({ first_text, refused_text }) => {
    const session = await create_exam_session(7, 3, 2, 1800);
    const saved = new SavedAutosave();
    await autosave_exam(session, first_text, 1, 1795, saved);
    await db.execute(
      "CREATE TRIGGER refuse_autosave_update BEFORE UPDATE ON exam_autosave BEGIN SELECT RAISE(ABORT, 'disk is full'); END",
    );
    try {
      await expect(autosave_exam(session, refused_text, 2, 1790, saved)).rejects.toMatch(/disk is full/);
    } finally {
      await db.execute("DROP TRIGGER refuse_autosave_update");
    }
    expect(await stored(session.id)).toEqual(row(first_text, 1, 1795));
    const sent = texts_sent();
    await autosave_exam(session, refused_text, 2, 1785, saved);
    expect(sent(refused_text)).toBe(1);
    expect(await stored(session.id)).toEqual(row(refused_text, 2, 1785));
  });

  it.each([
    { case: "went away", behind: "DELETE FROM exam_autosave" },
    { case: "was given another text", behind: "UPDATE exam_autosave SET typed_text = 'a dog'" },
    { case: "lost its text", behind: "UPDATE exam_autosave SET typed_text = NULL" },
  ])("stores the whole text again when its row $case behind the screen's back", async ({ behind }) => {
    const session = await create_exam_session(7, 3, 2, 1800);
    const saved = new SavedAutosave();
    await autosave_exam(session, "the cat", 7, 1795, saved);
    await db.execute(behind);
    await autosave_exam(session, "the cat sat", 11, 1790, saved);
    expect(await stored(session.id)).toEqual(row("the cat sat", 11, 1790));
  });

  it("sends the text for another attempt even when it reads the same", async () => {
    const first = await create_exam_session(7, 3, 2, 1800);
    const second = await create_exam_session(8, 3, 2, 1700);
    const saved = new SavedAutosave();
    await autosave_exam(first, "the cat", 7, 1795, saved);
    await autosave_exam(second, "the cat", 7, 1695, saved);
    expect(await stored(second.id)).toEqual(row("the cat", 7, 1695));
  });

  it("leaves a submitted attempt without an autosave, and reports a vanished one as lost", async () => {
    const session = await create_exam_session(7, 3, 2, 1800);
    const saved = new SavedAutosave();
    await autosave_exam(session, "the cat", 7, 1795, saved);
    await db.execute("DELETE FROM exam_autosave");
    await db.execute("UPDATE exam_session SET status = 'Completed'");
    await autosave_exam(session, "the cat", 7, 1790, saved);
    expect(await select("SELECT COUNT(*) AS n FROM exam_autosave")).toEqual([{ n: 0 }]);
    await db.execute("DELETE FROM exam_session");
    await expect(autosave_exam(session, "the cat", 7, 1785, saved)).rejects.toBeInstanceOf(ExamSessionLostError);
  });
});

describe("submit_exam_result", () => {
  async function start_attempt() {
    const test_id = await add_test();
    const candidate_id = await insert("candidate", { roll_number: "001", name_english: "Asha", language: "English" });
    const exam_id = await insert("candidate_exam", { candidate_id, test_id, batch_id: 2, status: "In Progress" });
    const session = await create_exam_session(candidate_id, test_id, 2, 1800);
    return { test_id, exam_id, session, session_id: session.id };
  }

  const score = compute_typing_result("the cat sat", "the cat sa", 600);

  it("stores the result, completes session and assignment at the same time and drops the autosave", async () => {
    const { exam_id, session, session_id } = await start_attempt();
    await autosave_exam(session, "the cat", 7, 1250);
    await submit_exam_result(session, exam_id, 1200, "the cat sa", score);

    const results = await select("SELECT * FROM result WHERE session_id = $1", [session_id]);
    expect(results).toEqual([
      {
        id: expect.any(Number),
        session_id,
        ...score,
        completed_on: expect.any(String),
        typed_text: "the cat sa",
        superseded_on: null,
        global_id: expect.stringMatching(/^[0-9a-f]{32}$/),
        seat_id: expect.any(String),
        revision: 1,
      },
    ]);
    expect(
      await select("SELECT end_time, remaining_seconds, status FROM exam_session WHERE id = $1", [session_id]),
    ).toEqual([{ end_time: results[0].completed_on, remaining_seconds: 1200, status: "Completed" }]);
    expect(await select("SELECT status FROM candidate_exam WHERE id = $1", [exam_id])).toEqual([
      { status: "Completed" },
    ]);
    expect(await select("SELECT id FROM exam_autosave WHERE session_id = $1", [session_id])).toEqual([]);
  });

  // Each refusal stands for a cut at one step of the submit: nothing of it may stay, and the attempt runs on.
  it.each([
    {
      at: "the assignment",
      trigger: "BEFORE UPDATE ON candidate_exam BEGIN SELECT RAISE(ABORT, 'disk is full'); END",
    },
    {
      at: "the result",
      trigger: "BEFORE INSERT ON result BEGIN SELECT RAISE(ABORT, 'disk is full'); END",
    },
    {
      at: "the autosave's removal",
      trigger: "BEFORE DELETE ON exam_autosave BEGIN SELECT RAISE(ABORT, 'disk is full'); END",
    },
  ])("cut at $at, leaves the attempt running with its autosave, and a retry stores one result", async ({ trigger }) => {
    const { exam_id, session, session_id } = await start_attempt();
    await autosave_exam(session, "the cat", 7, 1250);
    await db.execute(`CREATE TRIGGER refuse_submit_step ${trigger}`);
    try {
      await expect(submit_exam_result(session, exam_id, 1200, "the cat", score)).rejects.toMatch(/disk is full/);
    } finally {
      await db.execute("DROP TRIGGER refuse_submit_step");
    }
    expect(await select("SELECT COUNT(*) AS n FROM result")).toEqual([{ n: 0 }]);
    expect(await select("SELECT status, end_time FROM exam_session WHERE id = $1", [session_id])).toEqual([
      { status: "In Progress", end_time: null },
    ]);
    expect(await select("SELECT status FROM candidate_exam WHERE id = $1", [exam_id])).toEqual([
      { status: "In Progress" },
    ]);
    expect(await select("SELECT typed_text FROM exam_autosave WHERE session_id = $1", [session_id])).toEqual([
      { typed_text: "the cat" },
    ]);

    const retried = compute_typing_result("the cat sat", "the cat sat", 605);
    await submit_exam_result(session, exam_id, 1195, "the cat sat", retried);
    expect(await select("SELECT net_wpm, typed_text FROM result WHERE session_id = $1", [session_id])).toEqual([
      { net_wpm: retried.net_wpm, typed_text: "the cat sat" },
    ]);
  });

  it("replaces a result row left by an older, interrupted submit instead of adding a second", async () => {
    const { exam_id, session, session_id } = await start_attempt();
    await insert("result", { session_id, net_wpm: 1, completed_on: "2026-03-14T09:30:00.000Z", typed_text: "old" });
    await submit_exam_result(session, exam_id, 1200, "the cat sa", score);
    expect(await select("SELECT net_wpm, typed_text FROM result")).toEqual([
      { net_wpm: score.net_wpm, typed_text: "the cat sa" },
    ]);
  });

  it("repeated after it landed (its answer lost on the way), changes nothing and succeeds", async () => {
    const { exam_id, session } = await start_attempt();
    await submit_exam_result(session, exam_id, 1200, "the cat sa", score);
    const stored = await select("SELECT * FROM result");
    await submit_exam_result(session, exam_id, 1100, "other", compute_typing_result("a", "b", 700));
    expect(await select("SELECT * FROM result")).toEqual(stored);
  });

  it("waits for a save already under way, so no autosave row outlives the submit nor a progress save reopens it", async () => {
    const { exam_id, session, session_id } = await start_attempt();
    const under_way = [
      autosave_exam(session, "the cat", 7, 1201),
      update_session_progress(session, 1201, "In Progress"),
    ];
    await submit_exam_result(session, exam_id, 1200, "the cat sa", score);
    await Promise.all(under_way);
    expect(await select("SELECT id FROM exam_autosave WHERE session_id = $1", [session_id])).toEqual([]);
    expect(await select("SELECT remaining_seconds, status FROM exam_session WHERE id = $1", [session_id])).toEqual([
      { remaining_seconds: 1200, status: "Completed" },
    ]);
  });
});

describe("an attempt whose session vanished", () => {
  const score = compute_typing_result("the cat sat", "the cat", 600);

  // After a reset, ids start again: the same id can come back for another candidate, or for the same candidate id
  // in a new attempt. None of them is this attempt's row.
  it.each([
    { case: "deleted", replace: null },
    { case: "replaced by another candidate's row with its id", replace: { candidate_id: 8 } },
    { case: "replaced by a newer row of the same candidate id", replace: { candidate_id: 7 } },
  ])("when $case, every write refuses and stores nothing", async ({ replace }) => {
    const exam_id = await insert("candidate_exam", { candidate_id: 7, test_id: 3, batch_id: 2, status: "In Progress" });
    const session = await create_exam_session(7, 3, 2, 1800);
    await db.execute("DELETE FROM exam_session");
    if (replace) {
      await insert("exam_session", {
        id: session.id,
        candidate_id: replace.candidate_id,
        test_id: 3,
        batch_id: 2,
        start_time: "2026-03-15T10:00:00.000Z",
        remaining_seconds: 900,
        status: "In Progress",
      });
    }
    const before = await select("SELECT * FROM exam_session");
    for (const write of [
      () => autosave_exam(session, "the cat", 7, 1700),
      () => update_session_progress(session, 1700, "Paused"),
      () => submit_exam_result(session, exam_id, 1700, "the cat", score),
    ]) {
      await expect(write()).rejects.toBeInstanceOf(ExamSessionLostError);
    }
    expect(await select("SELECT * FROM exam_session")).toEqual(before);
    expect(await select("SELECT COUNT(*) AS n FROM exam_autosave")).toEqual([{ n: 0 }]);
    expect(await select("SELECT COUNT(*) AS n FROM result")).toEqual([{ n: 0 }]);
    expect(await select("SELECT status FROM candidate_exam")).toEqual([{ status: "In Progress" }]);
  });

  it("after its submit, a late progress save or autosave leaves the finished attempt as it is", async () => {
    const exam_id = await insert("candidate_exam", { candidate_id: 7, test_id: 3, batch_id: 2, status: "In Progress" });
    const session = await create_exam_session(7, 3, 2, 1800);
    await submit_exam_result(session, exam_id, 1200, "the cat", score);
    await update_session_progress(session, 1100, "In Progress");
    await autosave_exam(session, "the cat sat", 11, 1100);
    expect(await select("SELECT remaining_seconds, status FROM exam_session")).toEqual([
      { remaining_seconds: 1200, status: "Completed" },
    ]);
    expect(await select("SELECT COUNT(*) AS n FROM exam_autosave")).toEqual([{ n: 0 }]);
  });
});

describe("load_submitted_exam", () => {
  it("reads the newest result with the test and its invigilators in id order", async () => {
    const test_id = await add_test();
    await insert("test_invigilator", { test_id, invigilator_name: "R. Mehta", post_name: "Clerk" });
    await insert("test_invigilator", { test_id, invigilator_name: "S. Rao", post_name: "Officer" });
    await insert("result", { session_id: 5, completed_on: "2026-03-14T09:20:00.000Z", typed_text: "old" });
    await insert("result", { session_id: 5, completed_on: "2026-03-14T09:30:00.000Z", typed_text: "new" });
    expect(await load_submitted_exam(5, test_id)).toEqual({
      completed_on: "2026-03-14T09:30:00.000Z",
      extra_minutes: 0,
      typed_text: "new",
      test_name: "March typing test",
      test_date: "2026-03-14",
      invigilators: [
        { invigilator_name: "R. Mehta", post_name: "Clerk" },
        { invigilator_name: "S. Rao", post_name: "Officer" },
      ],
    });
  });

  it("gives empty texts for a deleted test and a NULL typed text, and nothing without a result", async () => {
    await insert("result", { session_id: 5, completed_on: "2026-03-14T09:30:00.000Z", typed_text: null });
    expect(await load_submitted_exam(5, 404)).toEqual({
      completed_on: "2026-03-14T09:30:00.000Z",
      extra_minutes: 0,
      typed_text: "",
      test_name: "",
      test_date: "",
      invigilators: [],
    });
    expect(await load_submitted_exam(6, 404)).toBeNull();
  });
});
