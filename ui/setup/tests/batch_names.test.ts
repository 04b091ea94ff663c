import { describe, expect, it } from "vitest";
import { BATCH_NUMBER_WORDS, default_batch_name } from "./batch_names";

describe("default_batch_name", () => {
  it.each([
    [0, "Batch One"],
    [1, "Batch Two"],
    [19, "Batch Twenty"],
    [20, "Batch 21"],
    [99, "Batch 100"],
  ])("names position %i %j", (index, name) => {
    expect(default_batch_name(index)).toBe(name);
  });

  it("has a word for each of the first twenty positions", () => {
    expect(BATCH_NUMBER_WORDS).toHaveLength(20);
  });
});
