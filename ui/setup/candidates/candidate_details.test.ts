import { beforeEach, describe, expect, it } from "vitest";
import { use_ready_database } from "@/testing/ready_database";
import { clear_candidates_and_tests, seed_test } from "@/testing/seed_tests";
import { import_bulk_rows } from "@/setup/bulk/import_bulk_rows";
import { read_bulk_header } from "@/setup/bulk/bulk_columns";
import { validate_bulk_rows } from "@/setup/bulk/validate_bulk_rows";
import { candidate_form_from_row, candidate_input_from_form, EMPTY_CANDIDATE_FORM } from "./candidate_form";
import { add_candidate, list_batches_with_tests, list_candidates, update_candidate } from "./candidate_records";

const fixture = use_ready_database();
beforeEach(() => clear_candidates_and_tests(fixture.db));

// Every detail distinct, so a value written to a neighbour's column shows.
const DETAILS = {
  roll_number: "42",
  name_english: "Asha Verma",
  name_hindi: "आशा वर्मा",
  mobile_number: "9876543210",
  place_name: "Jaipur",
  language: "Hindi",
};
const STORED = { ...DETAILS, roll_number: "042", remark: "left-handed", extra_minutes: 5 };

const stored_details = () =>
  fixture.db.select(
    "SELECT roll_number, name_english, name_hindi, mobile_number, place_name, language, remark, extra_minutes " +
      "FROM candidate",
  );

describe("a candidate's details reach their own columns", () => {
  it.each([
    [
      "from the form",
      async (test_id: number, batch_id: number) =>
        add_candidate(
          candidate_input_from_form({
            ...EMPTY_CANDIDATE_FORM,
            ...DETAILS,
            remark: " left-handed ",
            password: "5072",
            test_id: String(test_id),
            batch_id: String(batch_id),
            extra_minutes: "5",
          }),
        ),
    ],
    [
      "from a workbook row",
      async () => {
        const keys = [...Object.keys(DETAILS), "test_name", "batch", "password", "remark", "extra_minutes"];
        const cells = [...Object.values(DETAILS), "March test", "1", "5072", "left-handed", "5"];
        const rows = validate_bulk_rows([cells], read_bulk_header(keys), await list_batches_with_tests());
        expect(rows[0]!.errors).toEqual([]);
        const [outcome] = await import_bulk_rows(rows);
        expect(outcome!.status).toBe("success");
      },
    ],
  ])("%s", async (_, add) => {
    const test = await seed_test(fixture.db, "March test");
    await add(test.test_id, test.batch_ids[0]!);
    expect(await stored_details()).toEqual([STORED]);
  });

  it("and an edit through the form filled from the list changes only what was changed", async () => {
    const test = await seed_test(fixture.db, "March test");
    await add_candidate({ ...DETAILS, remark: "left-handed", password: "5072", extra_minutes: 5, ...ids(test) });
    const [row] = await list_candidates();
    const form = candidate_form_from_row(row!);
    expect(form).toMatchObject({ ...STORED, extra_minutes: "5", password: "" });
    await update_candidate(row!.id, row!.exam_id, candidate_input_from_form({ ...form, place_name: "Ajmer" }));
    expect(await stored_details()).toEqual([{ ...STORED, place_name: "Ajmer" }]);
  });
});

function ids(test: { test_id: number; batch_ids: number[] }) {
  return { test_id: test.test_id, batch_id: test.batch_ids[0]! };
}
