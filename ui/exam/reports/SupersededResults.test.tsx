// @vitest-environment jsdom
import { afterEach, beforeAll, beforeEach, describe, expect, it } from "vitest";
import { cleanup, fireEvent, screen, waitFor } from "@testing-library/react";
import { go_to, login_admin, render_routes } from "@/testing/render_routes";
import { use_ready_database } from "@/testing/ready_database";
import { clear_report_tables, seed_result, seed_test } from "@/testing/seed_exam_results";

afterEach(cleanup);
beforeAll(() => {
  Element.prototype.scrollIntoView = () => {};
  Object.defineProperty(HTMLElement.prototype, "clientHeight", { configurable: true, get: () => 720 });
  Object.defineProperty(HTMLElement.prototype, "clientWidth", { configurable: true, get: () => 1024 });
});

const tiles = () =>
  [...document.querySelectorAll('[data-slot="summary-tile"]')].map((tile) =>
    [...tile.children].map((part) => part.textContent).join(" | "),
  );
const body_rows = () =>
  [...document.querySelectorAll("tbody tr:not([aria-hidden])")].map((row) =>
    [...row.querySelectorAll("td")].map((cell) => cell.textContent),
  );

describe("superseded results on the reports screen", () => {
  const fixture = use_ready_database();
  beforeEach(clear_report_tables);

  it("counts current results only and lists a superseded one, marked and without a sheet, on request", async () => {
    const test = await seed_test("Final Test", ["Batch One"]);
    const old = await seed_result({
      test_id: test.test_id,
      batch_id: test.batch_ids[0],
      roll_number: "101",
      net_wpm: 10,
    });
    await seed_result({ test_id: test.test_id, batch_id: test.batch_ids[0], roll_number: "102", net_wpm: 40 });
    await fixture.db.execute("UPDATE result SET superseded_on = '2026-03-06T00:00:00.000Z' WHERE id = $1", [
      old.result_id,
    ]);

    render_routes(["/"]);
    login_admin(false);
    go_to("/reports");
    await waitFor(() => expect(screen.queryByText("Loading…")).toBeNull());
    expect(body_rows().map((cells) => cells[0])).toEqual(["102"]);
    expect(tiles().slice(0, 3)).toEqual(["1 | Results", "40.0 | Average net WPM", "40.0 | Best net WPM"]);

    fireEvent.click(screen.getByRole("switch", { name: "Show superseded results" }));
    await waitFor(() => expect(body_rows().map((cells) => cells[0])).toEqual(["101", "102"]));
    const rows = body_rows();
    expect(rows[0][1]).toContain("Superseded");
    expect(rows[0].at(-1)).toBe("—");
    expect(rows[1].at(-1)).toBe("PDF");
    // The tiles still count the current result alone.
    expect(tiles().slice(0, 3)).toEqual(["1 | Results", "40.0 | Average net WPM", "40.0 | Best net WPM"]);
  });
});
