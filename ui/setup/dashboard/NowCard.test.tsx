// @vitest-environment jsdom
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { act, cleanup, screen, waitFor, within } from "@testing-library/react";
import { go_to, login_admin, render_routes } from "@/testing/render_routes";
import { use_ready_database } from "@/testing/ready_database";
import { clear_recorded_data } from "@/testing/clear_tables";
import type { SqlValue } from "@/platform/database";
import { LIVE_REFRESH_MS } from "./use_live_sessions";

// Counts how often a look's answer is unpacked: a look that finds nothing changed must not.
const parsed = vi.hoisted(() => ({ count: 0 }));
vi.mock("./live_sessions", async (load) => {
  const real = await load<typeof import("./live_sessions")>();
  return {
    ...real,
    parse_live_sessions: (text: string) => {
      parsed.count++;
      return real.parse_live_sessions(text);
    },
  };
});

const zone_at_start = process.env.TZ;
beforeAll(() => {
  process.env.TZ = "Asia/Kolkata";
});
afterAll(() => {
  process.env.TZ = zone_at_start;
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

/** The card's table as text, row by row; null while the card shows no table. */
const now_rows = () => {
  const table = within(screen.getByTestId("now-card")).queryByRole("table");
  return table
    ? [...table.querySelectorAll("tbody tr")].map((row) =>
        [...row.querySelectorAll("td")].map((cell) => cell.textContent),
      )
    : null;
};

describe("the dashboard's Now card against the real host", () => {
  const fixture = use_ready_database();
  const insert = async (table: string, row: Record<string, SqlValue>) => {
    const columns = Object.keys(row);
    const { lastInsertId } = await fixture.db.execute(
      `INSERT INTO ${table} (${columns.join(", ")}) VALUES (${columns.map((_, i) => `$${i + 1}`).join(", ")})`,
      Object.values(row),
    );
    return lastInsertId;
  };
  let batch_id = 0;
  const session = async (
    roll: string,
    name: string,
    status: string,
    remaining: number | null,
    elsewhere: Record<string, SqlValue> = {},
  ) => {
    const candidate_id = await insert("candidate", { roll_number: roll, name_english: name, language: "English" });
    return insert("exam_session", {
      candidate_id,
      test_id: 1,
      batch_id,
      start_time: "2026-03-14T09:00:00.000Z",
      remaining_seconds: remaining,
      status,
      ...elsewhere,
    });
  };

  beforeEach(async () => {
    await clear_recorded_data(fixture.db);
    batch_id = await insert("test_batch", {
      test_id: 1,
      batch_name: "Batch Two",
      batch_start_time: "09:00",
      batch_end_time: "10:00",
    });
    parsed.count = 0;
    vi.useFakeTimers({ toFake: ["setInterval", "clearInterval"] });
  });

  async function open_dashboard() {
    render_routes(["/"]);
    login_admin(false);
    go_to("/admin");
    await waitFor(() => expect(parsed.count).toBe(1));
  }

  const refresh = () => act(async () => vi.advanceTimersByTime(LIVE_REFRESH_MS));

  it("lists this seat's unfinished sessions by roll number with their batch, status, time left and last save", async () => {
    const running = await session("102", "Ravi Kumar", "In Progress", 1200);
    await insert("exam_autosave", {
      session_id: running,
      typed_text: "the cat",
      cursor_position: 7,
      remaining_seconds: 1195,
      saved_at: "2026-03-14T09:05:07.000Z",
    });
    await session("101", "Asha Verma", "Paused", 600);
    await session("103", "Done Already", "Completed", 0);
    await session("104", "No Time Known", "In Progress", null);
    // Collected from another seat's pack, and moved from here to a spare seat: neither runs on this machine.
    await session("105", "Other Seat", "In Progress", 900, { seat_id: "0123456789abcdef0123456789abcdef" });
    await session("106", "Moved Away", "In Progress", 900, { moved_at: "2026-03-14T09:10:00.000Z" });
    await open_dashboard();
    expect(now_rows()).toEqual([
      ["101", "Asha Verma", "Batch Two", "Paused", "10:00", "Not yet"],
      ["102", "Ravi Kumar", "Batch Two", "In Progress", "19:55", "14:35:07"],
      ["104", "No Time Known", "Batch Two", "In Progress", "—", "Not yet"],
    ]);
  });

  it("refreshes every 5 seconds, and a look that finds nothing changed does nothing more", async () => {
    await open_dashboard();
    screen.getByText("No candidate is taking the test right now.");
    const running = await session("101", "Asha Verma", "In Progress", 1800);
    await refresh();
    await waitFor(() =>
      expect(now_rows()).toEqual([["101", "Asha Verma", "Batch Two", "In Progress", "30:00", "Not yet"]]),
    );
    const looks_with_changes = parsed.count;

    for (let look = 0; look < 3; look++) await refresh();
    await fixture.db.execute("UPDATE exam_session SET status = 'Paused', remaining_seconds = 1790 WHERE id = $1", [
      running,
    ]);
    await refresh();
    await waitFor(() => expect(now_rows()?.[0]?.slice(3, 5)).toEqual(["Paused", "29:50"]));
    expect(parsed.count).toBe(looks_with_changes + 1);

    await fixture.db.execute("UPDATE exam_session SET status = 'Completed' WHERE id = $1", [running]);
    await refresh();
    await waitFor(() => screen.getByText("No candidate is taking the test right now."));
  });
});
