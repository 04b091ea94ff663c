import { afterAll, beforeAll, beforeEach, describe, expect, it } from "vitest";
import { create_tables } from "@/foundation/schema";
import { get_database, type DatabaseHandle } from "@/platform/database";
import { install_test_host, type TestHost } from "@/testing/test_host";
import { BUILTIN_ENGLISH_PASSAGES } from "./builtin_english_passages";
import {
  RETIRED_HINDI_PASSAGE_TITLES,
  insert_practice_passages,
  renew_builtin_hindi_passages,
  seed_english_passages_when_empty,
  seed_hindi_passages_when_none,
} from "./passage_catalogue";
import type { BuiltinPassage } from "./practice_passage";

function within_two_percent(actual: number, target: number): boolean {
  return Math.abs(actual - target) <= target * 0.02;
}

/** One paragraph: no line break, no blank at either end, no two blanks in a row. */
function is_one_paragraph(text: string): boolean {
  return !/[\r\n]/.test(text) && text === text.trim() && !text.includes("  ");
}

describe("BUILTIN_ENGLISH_PASSAGES", () => {
  it("holds the three titles and levels in order, with lengths near the catalogue's", () => {
    const expected = [
      ["Daily Routine", "Easy", 339],
      ["The Value of Practice", "Medium", 520],
      ["Office Correspondence", "Hard", 615],
    ] as const;
    expect(BUILTIN_ENGLISH_PASSAGES.map((p) => [p.title, p.language, p.difficulty_level])).toEqual(
      expected.map(([title, level]) => [title, "English", level]),
    );
    BUILTIN_ENGLISH_PASSAGES.forEach((passage, i) => {
      expect(within_two_percent(passage.content.length, expected[i][2]), passage.title).toBe(true);
      expect(passage.content).toMatch(/^[\x20-\x7e]+$/);
      expect(is_one_paragraph(passage.content), passage.title).toBe(true);
    });
  });
});

// The seeding steps through the real host, with a small fixture standing in for the Hindi list.
const HINDI_FIXTURE: readonly BuiltinPassage[] = [
  { title: "रामायण", language: "Hindi", difficulty_level: "Easy", content: "jkek;.k" },
  { title: "सम्राट अशोक", language: "Hindi", difficulty_level: "Medium", content: "lezkV v'kksd" },
];

let host: TestHost;
let db: DatabaseHandle;
beforeAll(async () => {
  host = install_test_host();
  db = await get_database();
  await create_tables(db);
});
afterAll(async () => {
  await host.stop();
});
beforeEach(async () => {
  await db.execute("DELETE FROM practice_master");
});

async function stored() {
  return db.select<BuiltinPassage>(
    "SELECT title, language, difficulty_level, content FROM practice_master ORDER BY id",
  );
}

async function add(title: string, language: string, content = "mine") {
  await insert_practice_passages(db, [{ title, language, difficulty_level: "Easy", content }]);
}

describe("insert_practice_passages", () => {
  it("stores each record in order, nothing trimmed", async () => {
    const records = [
      { title: "  Spaced  ", language: "English", difficulty_level: "Hard", content: " a\nb " },
      { title: "Second", language: "English", difficulty_level: "Easy", content: "x" },
    ];
    await insert_practice_passages(db, records);
    expect(await stored()).toEqual(records);
  });

  it("stores none of the records when one of them fails", async () => {
    await db.execute(
      "CREATE TRIGGER refuse_second BEFORE INSERT ON practice_master WHEN NEW.title = 'Second' " +
        "BEGIN SELECT RAISE(ABORT, 'disk is full'); END",
    );
    const records = ["First", "Second", "Third"].map((title) => ({
      title,
      language: "English",
      difficulty_level: "Easy",
      content: "x",
    }));
    await expect(insert_practice_passages(db, records)).rejects.toMatch(/disk is full/);
    await db.execute("DROP TRIGGER refuse_second");
    expect(await stored()).toEqual([]);
  });
});

describe("seeding steps", () => {
  it("adds the English passages only to an empty passage table", async () => {
    await seed_english_passages_when_empty(db);
    await seed_english_passages_when_empty(db);
    expect(await stored()).toEqual(BUILTIN_ENGLISH_PASSAGES);

    await db.execute("DELETE FROM practice_master");
    await add("रामायण", "Hindi");
    await seed_english_passages_when_empty(db);
    expect(await stored()).toHaveLength(1);
  });

  it.each([
    ["no passage", [], 2],
    ["only English passages", [["Mine", "English"]], 3],
    ["a passage stored as 'hindi'", [["Mine", "hindi"]], 1],
  ] as const)("adds the Hindi passages when there is %s", async (_case, existing, expected_count) => {
    for (const [title, language] of existing) await add(title, language);
    await seed_hindi_passages_when_none(db, HINDI_FIXTURE);
    expect(await stored()).toHaveLength(expected_count);
  });

  it("drops the retired Hindi titles, keeps them in English, and puts back missing built-in titles", async () => {
    for (const title of RETIRED_HINDI_PASSAGE_TITLES) await add(title, "Hindi");
    await add(RETIRED_HINDI_PASSAGE_TITLES[1], "English");
    await add("रामायण", "English");
    await add("सम्राट अशोक", "HINDI", "edited");

    await renew_builtin_hindi_passages(db, HINDI_FIXTURE);

    expect(await stored()).toEqual([
      { title: RETIRED_HINDI_PASSAGE_TITLES[1], language: "English", difficulty_level: "Easy", content: "mine" },
      { title: "रामायण", language: "English", difficulty_level: "Easy", content: "mine" },
      { title: "सम्राट अशोक", language: "HINDI", difficulty_level: "Easy", content: "edited" },
      HINDI_FIXTURE[0],
    ]);
  });
});
