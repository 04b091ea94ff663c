// Two test processes with programs on one X display would answer each other's save dialogs: the second one to claim
// the display is stopped with a message; another display, or the claim of a process that has ended, stops nobody.
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { once } from "node:events";
import { rmSync } from "node:fs";
import { after, describe, it } from "node:test";
import { claim_display, claims_folder } from "./display_claim.mjs";

const CLAIMS = new URL("./display_claim.mjs", import.meta.url).href;

/** A second test process that claims `display` and holds it until told to end. */
async function holder(display) {
  const child = spawn(
    process.execPath,
    [
      "--input-type=module",
      "-e",
      `const { claim_display } = await import(${JSON.stringify(CLAIMS)});
       claim_display(); console.log("claimed"); process.stdin.resume();`,
    ],
    { env: { ...process.env, DISPLAY: display }, stdio: ["pipe", "pipe", "inherit"] },
  );
  const [line] = await once(child.stdout, "data");
  assert.equal(line.toString().trim(), "claimed");
  return child;
}

const claimed_on = (display) => {
  const saved = process.env.DISPLAY;
  process.env.DISPLAY = display;
  try {
    return claim_display();
  } finally {
    process.env.DISPLAY = saved;
  }
};

describe("claiming the X display for a test process's programs", () => {
  const display = `:claim-test-${process.pid}`;
  after(() => [display, `${display}-other`].forEach((name) => rmSync(claims_folder(name), { recursive: true })));

  it("stops a second process on the same display, not on another, and frees it when the first ends", async () => {
    const first = await holder(display);
    try {
      assert.throws(() => claimed_on(display), new RegExp(`another test process \\(${first.pid}\\) runs a program`));
      claimed_on(`${display}-other`)();
    } finally {
      first.kill();
      await once(first, "exit");
    }
    // Its claim is left behind, but its process has ended.
    const release = claimed_on(display);
    // Two programs of one process share the claim.
    claimed_on(display)();
    release();
  });
});
