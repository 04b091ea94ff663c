import { beforeEach, describe, expect, it } from "vitest";
import { create_test, get_test_with_details, update_test, type TestInput } from "@/setup/tests/test_records";
import { form_from_test } from "@/setup/tests/test_form";
import { use_ready_database } from "@/testing/ready_database";
import { clear_recorded_data } from "@/testing/clear_tables";
import { read_test_conduct } from "./test_conduct_records";
import { DEFAULT_TYPING_CONDUCT, type TypingConduct } from "./typing_conduct";

const fixture = use_ready_database();
beforeEach(() => clear_recorded_data(fixture.db));

const INPUT: TestInput = { test_name: "T", test_date: "2026-03-14", duration_minutes: 10, time_display_mode: "mmss" };
const STRICT: TypingConduct = {
  backspace_mode: "none",
  highlight_current_word: false,
  colour_mistakes: false,
  lock_after_last_word: true,
  hindi_keyboard: "inscript",
  keyboard_chart_before_exam: true,
};
const columns = (id: number) =>
  fixture.db.select(
    "SELECT backspace_mode, highlight_current_word, colour_mistakes, lock_after_last_word, hindi_keyboard," +
      " keyboard_chart_before_exam FROM test_master WHERE id = $1",
    [id],
  );

describe("a test's conduct, stored with the test", () => {
  it("is written on create and on update, read back by the exam and into the form", async () => {
    const id = await create_test({ ...INPUT, conduct: STRICT }, [], []);
    expect(await columns(id)).toEqual([
      {
        backspace_mode: "none",
        highlight_current_word: 0,
        colour_mistakes: 0,
        lock_after_last_word: 1,
        hindi_keyboard: "inscript",
        keyboard_chart_before_exam: 1,
      },
    ]);
    expect(await read_test_conduct(id)).toEqual(STRICT);
    expect(form_from_test((await get_test_with_details(id))!).conduct).toEqual(STRICT);

    const word_only = { ...DEFAULT_TYPING_CONDUCT, backspace_mode: "current_word" as const };
    await update_test(id, { ...INPUT, conduct: word_only }, [], []);
    expect(await read_test_conduct(id)).toEqual(word_only);
    // An update that carries no conduct leaves the stored one alone.
    await update_test(id, INPUT, [], []);
    expect(await read_test_conduct(id)).toEqual(word_only);
  });

  it("reads unknown or missing values as the defaults, and a missing test as the defaults", async () => {
    const id = await create_test(INPUT, [], []);
    expect(await read_test_conduct(id)).toEqual(DEFAULT_TYPING_CONDUCT);
    await fixture.db.execute("UPDATE test_master SET backspace_mode = 'sometimes' WHERE id = $1", [id]);
    expect((await read_test_conduct(id)).backspace_mode).toBe("allowed");
    // A keyboard this release does not know is typed as the legacy one, never as some other layout.
    await fixture.db.execute("UPDATE test_master SET hindi_keyboard = 'phonetic' WHERE id = $1", [id]);
    expect((await read_test_conduct(id)).hindi_keyboard).toBe("legacy");
    expect(await read_test_conduct(id + 100)).toEqual(DEFAULT_TYPING_CONDUCT);
  });
});
