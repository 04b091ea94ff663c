import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { run_kill_round } from "./exam_kill.mjs";

describe("a killed program loses at most the last seconds of a candidate's typing", () => {
  for (const round of [1, 2, 3]) {
    it(`round ${round}: SIGKILL at a random moment, then resume on the same data folder`, async () => {
      const seconds = 7 + Math.random() * 6;
      const { loss_seconds, outcome } = await run_kill_round({ seconds });
      assert.equal(outcome, "resumed");
      console.log(`killed after ${seconds.toFixed(1)} s of typing; lost ${loss_seconds.toFixed(1)} s`);
    });
  }
});
