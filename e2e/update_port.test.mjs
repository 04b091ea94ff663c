// Every program a test starts sends its background update checks to a port of its own where nothing answers,
// unless the test names its own update server; never to the test build's fixed port, where a neighbouring run's
// update server may be listening.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { connect } from "node:net";
import { describe, it } from "node:test";
import { launch_app } from "./harness.mjs";

const FIXED_PORT = "18443";

function update_port(pid) {
  const variables = readFileSync(`/proc/${pid}/environ`, "utf8").split("\0");
  return variables.find((v) => v.startsWith("KESTO_TEST_UPDATE_PORT="))?.split("=")[1];
}

function connection_refused(port) {
  return new Promise((resolve_) => {
    const socket = connect(Number(port), "127.0.0.1");
    socket.once("connect", () => {
      socket.destroy();
      resolve_(false);
    });
    socket.once("error", (error) => resolve_(error.code === "ECONNREFUSED"));
  });
}

describe("the update port of a test's program", () => {
  it("is a port of its own where nothing listens", async () => {
    const app = await launch_app();
    try {
      const port = update_port(app.program_pids()[0]);
      assert.ok(port, "the program was started without an update port");
      assert.notEqual(port, FIXED_PORT);
      assert.ok(await connection_refused(port), `something listens on the program's update port ${port}`);
    } finally {
      await app.close();
    }
  });

  it("is the test's own when it names one", async () => {
    const app = await launch_app({ env: { KESTO_TEST_UPDATE_PORT: "18999" } });
    try {
      assert.equal(update_port(app.program_pids()[0]), "18999");
    } finally {
      await app.close();
    }
  });
});
