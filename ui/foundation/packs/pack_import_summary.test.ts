import { describe, expect, it } from "vitest";
import { importing_pack_text, pack_import_summary, type PackImport } from "./seat_packs";

const pack = (path: string, results: number, doubled = 0, replaced = 0, refused: string | null = null): PackImport => ({
  path,
  kind: "results",
  seat_id: null,
  seat_name: null,
  created_at: null,
  results,
  doubled,
  replaced,
  refused,
  upgraded_from: null,
  tables: {},
});

describe("pack_import_summary", () => {
  it.each([
    {
      case: "two packs taken, one refused",
      imports: [
        pack("/m/a.kestopack", 20),
        pack("/m/b.kestopack", 16, 0, 2),
        pack("/m/c.kestopack", 0, 0, 0, "The pack's content does not match its hash."),
      ],
      text: "Imported 38 results from 2 packs; 0 doubled; 1 refused: c.kestopack: The pack's content does not match its hash.",
    },
    {
      case: "the same packs again",
      imports: [pack("a.kestopack", 0, 20), pack("b.kestopack", 0, 18)],
      text: "Imported 0 results from 2 packs; 38 doubled; 0 refused",
    },
    {
      case: "one pack of one result",
      imports: [pack("a.kestopack", 1)],
      text: "Imported 1 result from 1 pack; 0 doubled; 0 refused",
    },
    {
      case: "every pack refused",
      imports: [pack("x.kestopack", 0, 0, 0, "Not a pack."), pack("y.kestopack", 0, 0, 0, "Truncated.")],
      text: "Imported 0 results from 0 packs; 0 doubled; 2 refused: x.kestopack: Not a pack.; y.kestopack: Truncated.",
    },
  ])("$case", ({ imports, text }) => {
    expect(pack_import_summary(imports)).toBe(text);
  });

  it("counts packs from one", () => {
    expect(importing_pack_text(1, 2)).toBe("Importing pack 1 of 2");
  });
});
