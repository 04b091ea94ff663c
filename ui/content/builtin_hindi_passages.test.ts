import { afterAll, describe, expect, it } from "vitest";
import { ensure_database_ready } from "@/foundation/migrations";
import { get_database } from "@/platform/database";
import { install_test_host } from "@/testing/test_host";
import { BUILTIN_HINDI_PASSAGES } from "./builtin_hindi_passages";

const CATALOGUE: ReadonlyArray<readonly [string, string, number]> = [
  ["रामायण", "Easy", 1262],
  ["महात्मा गांधी का प्रारंभिक जीवन", "Easy", 2519],
  ["अकबर और बीरबल", "Medium", 4899],
  ["तेनालीराम और विजयनगर", "Medium", 4911],
  ["विक्रम और वेताल", "Medium", 4924],
  ["सत्यवादी राजा हरिश्चंद्र", "Medium", 4902],
  ["भगवान गौतम बुद्ध", "Medium", 5095],
  ["चाणक्य और चंद्रगुप्त मौर्य", "Medium", 5054],
  ["सम्राट अशोक", "Medium", 4981],
  ["महाराणा प्रताप और चेतक", "Medium", 5131],
  ["छत्रपति शिवाजी महाराज", "Medium", 5089],
  ["झांसी की रानी लक्ष्मीबाई", "Medium", 5408],
  ["पर्यावरण संरक्षण", "Medium", 5739],
  ["भारत का संविधान", "Hard", 5691],
  ["भारतीय अर्थव्यवस्था", "Hard", 6819],
  ["हिमालय और भारत की नदियाँ", "Hard", 5311],
  ["पृथ्वी का वायुमंडल और मौसम", "Hard", 5261],
  ["महासागरों का रहस्यमय संसार", "Hard", 5084],
  ["भारत की जैव विविधता", "Hard", 5314],
  ["मानव शरीर की अद्भुत रचना", "Hard", 5145],
  ["स्वच्छ और नवीकरणीय ऊर्जा", "Hard", 5070],
  ["इसरो की अंतरिक्ष यात्रा", "Hard", 5248],
  ["कंप्यूटर और कृत्रिम बुद्धिमत्ता", "Hard", 5486],
  ["विश्व धरोहर स्थल", "Hard", 5282],
];

// Printable ASCII, U+00A1..U+00EE, en and em dash: the keys of the legacy Hindi layout.
const LEGACY_CHARACTERS = /^[\x20-\x7E\u00A1-\u00EE\u2013\u2014]*$/;

const within_two_percent = (actual: number, expected: number) => Math.abs(actual - expected) <= expected * 0.02;

describe("built-in Hindi passages", () => {
  it("lists the 24 catalogue records in order", () => {
    expect(BUILTIN_HINDI_PASSAGES.map((p) => [p.title, p.difficulty_level])).toEqual(
      CATALOGUE.map(([title, level]) => [title, level]),
    );
    expect(BUILTIN_HINDI_PASSAGES.every((p) => p.language === "Hindi")).toBe(true);
  });

  it.each(CATALOGUE.map(([title, , length], index) => [index + 1, title, length] as const))(
    "passage %i (%s) is one clean legacy-encoded paragraph of about %i characters",
    (number, _title, length) => {
      const { content } = BUILTIN_HINDI_PASSAGES[number - 1];
      expect(within_two_percent(content.length, length), `length ${content.length}`).toBe(true);
      expect(content).toMatch(LEGACY_CHARACTERS);
      expect(content).not.toMatch(/[\r\n]| {2}/);
      expect(content).toBe(content.trim());
      expect(content.endsWith("A")).toBe(true);
    },
  );

  it("totals about 119,625 characters", () => {
    const total = BUILTIN_HINDI_PASSAGES.reduce((sum, p) => sum + p.content.length, 0);
    expect(within_two_percent(total, 119625), `total ${total}`).toBe(true);
  });
});

describe("seeding a fresh database", () => {
  const host = install_test_host();
  afterAll(() => host.stop());

  it("holds 27 passages, the Hindi ones with ids 4 to 27 in catalogue order", async () => {
    await ensure_database_ready();
    const db = await get_database();
    const rows = await db.select<{ id: number; title: string; language: string }>(
      "SELECT id, title, language FROM practice_master ORDER BY id",
    );
    expect(rows).toHaveLength(27);
    const hindi = rows.filter((r) => r.language === "Hindi");
    expect(hindi.map((r) => r.id)).toEqual(Array.from({ length: 24 }, (_, i) => i + 4));
    expect(hindi.map((r) => r.title)).toEqual(CATALOGUE.map(([title]) => title));
  });
});
