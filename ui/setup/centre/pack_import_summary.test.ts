import { describe, expect, it } from "vitest";
import { pack_import_progress, pack_import_summary, type PackImportOutcome } from "./pack_import_summary";

const taken = (file: string, results: number, doubled = 0, replaced = 0): PackImportOutcome => ({
  file,
  results,
  doubled,
  replaced,
  refused: null,
});

describe("pack_import_summary", () => {
  it.each([
    {
      case: "two packs taken, one refused",
      outcomes: [
        taken("a.kestopack", 20),
        taken("b.kestopack", 16, 0, 2),
        {
          file: "c.kestopack",
          results: 0,
          doubled: 0,
          replaced: 0,
          refused: "The pack's content does not match its hash.",
        },
      ],
      text: "Imported 38 results from 2 packs; 0 doubled; 1 refused: c.kestopack: The pack's content does not match its hash.",
    },
    {
      case: "the same packs again",
      outcomes: [taken("a.kestopack", 0, 20), taken("b.kestopack", 0, 18)],
      text: "Imported 0 results from 2 packs; 38 doubled; 0 refused",
    },
    {
      case: "one pack of one result",
      outcomes: [taken("a.kestopack", 1)],
      text: "Imported 1 result from 1 pack; 0 doubled; 0 refused",
    },
    {
      case: "every pack refused",
      outcomes: [
        { file: "x.kestopack", results: 0, doubled: 0, replaced: 0, refused: "Not a pack." },
        { file: "y.kestopack", results: 0, doubled: 0, replaced: 0, refused: "Truncated." },
      ],
      text: "Imported 0 results from 0 packs; 0 doubled; 2 refused: x.kestopack: Not a pack.; y.kestopack: Truncated.",
    },
  ])("$case", ({ outcomes, text }) => {
    expect(pack_import_summary(outcomes)).toBe(text);
  });

  it("counts packs from one", () => {
    expect(pack_import_progress(0, 2)).toBe("Importing pack 1 of 2");
  });
});
