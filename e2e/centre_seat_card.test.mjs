// The centre screen's card of this seat: its monospaced ids stand on the same baseline as their labels.
import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { wait_for_text } from "./harness.mjs";
import { find, go_in_page, sign_in_admin } from "./page_actions.mjs";
import { save_screenshot } from "./pictures.mjs";
import { program_for_suite } from "./program_suite.mjs";
import { text_baselines } from "./text_baselines.mjs";

describe("the centre screen's seat card", () => {
  const suite = program_for_suite("kesto-seat-card-");

  it("sets the seat id and the machine id on their labels' baseline", async () => {
    const { driver } = suite.app;
    await sign_in_admin(driver);
    await go_in_page(driver, "/centre");
    await wait_for_text(driver, "Seats known to this PC", 20000);
    const list = await find(driver, { xpath: "//dl[dd[@data-testid='seat-id']]" }, 10000);
    const [seat_label, seat_id, machine_label, machine_id] = await text_baselines(driver, list, "dt, dd");
    assert.ok(Math.abs(seat_id - seat_label) < 1, `seat id at ${seat_id}, its label at ${seat_label}`);
    assert.ok(Math.abs(machine_id - machine_label) < 1, `machine id at ${machine_id}, its label at ${machine_label}`);
    await save_screenshot(driver, "centre-seat-card");
  });
});
