// The updater in the real program (the test build): progress events reach the page's channel in the web view,
// a bad signature installs nothing, and a signed update replaces the running executable and a new process of the
// new version takes over. The transfers run in the fetch helper beside the program, which the program puts there
// from the copy it carries.
import assert from "node:assert/strict";
import {
  copyFileSync,
  mkdtempSync,
  readFileSync,
  readdirSync,
  readlinkSync,
  rmSync,
  statSync,
  writeFileSync,
} from "node:fs";
import { createHash, createPrivateKey, sign } from "node:crypto";
import { createServer } from "node:https";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { after, before, describe, it } from "node:test";
import {
  BUILT_VERSION,
  TEST_EXECUTABLE,
  attach_app,
  automation_address,
  invoke_from_page,
  launch_app,
} from "./harness.mjs";

const FIXTURES = resolve(import.meta.dirname, "../host/tests/fixtures");
// The test build's update endpoint, on the port this run's server got (the test build reads it from
// KESTO_TEST_UPDATE_PORT), so copies of the suite side by side each have their own.
const MANIFEST_PATH = `/api/v1/update/app/linux/x86_64/${BUILT_VERSION}`;
const DOWNLOAD_PATH = "/download/kesto-typing-tool";
const UPDATE_KEY = createPrivateKey(readFileSync(join(FIXTURES, "update-test-key.pem")));
// The test build one minor version later: what the offered update installs.
const NEXT_EXECUTABLE = resolve(import.meta.dirname, "../build/kesto-typing-tool-test-next");
// The helper the updater's transfers run in, as built; the program carries the same bytes.
const FETCH_HELPER = resolve(import.meta.dirname, "../build/kesto-fetch-update");
const NEXT_VERSION = ((major, minor) => `${major}.${Number(minor) + 1}.0`)(...BUILT_VERSION.split("."));

// The signature of a release: it covers the file's SHA-256 bound to its version and platform (README,
// "Publishing updates").
function signature_of(file, version = NEXT_VERSION, platform = "linux-x86_64") {
  const sha256 = createHash("sha256").update(file).digest("hex");
  const statement = `kesto-typing-tool update\nversion ${version}\nplatform ${platform}\nsha256 ${sha256}\n`;
  return sign(null, Buffer.from(statement), UPDATE_KEY).toString("base64");
}

// A loopback HTTPS server with the localhost certificate of the test authority.
async function start_update_server() {
  const state = { manifest: null, download: Buffer.alloc(0), requests: [] };
  const server = createServer(
    {
      key: readFileSync(join(FIXTURES, "localhost-key.pem")),
      cert: readFileSync(join(FIXTURES, "localhost-cert.pem")),
    },
    (request, response) => {
      state.requests.push({ path: request.url, at: Date.now() });
      if (request.url === MANIFEST_PATH && state.manifest) {
        response.writeHead(200, { "Content-Type": "application/json" }).end(JSON.stringify(state.manifest));
      } else if (request.url === MANIFEST_PATH) {
        response.writeHead(204).end();
      } else if (request.url === DOWNLOAD_PATH) {
        response.writeHead(200, { "Content-Length": state.download.length }).end(state.download);
      } else {
        response.writeHead(404).end();
      }
    },
  );
  await new Promise((resolve_, reject) => {
    server.once("error", reject);
    server.listen(0, "127.0.0.1", resolve_);
  });
  state.port = server.address().port;
  return { state, port: state.port, close: () => new Promise((r) => server.close(r)) };
}

function offer(state, signature) {
  state.manifest = {
    version: NEXT_VERSION,
    notes: "Test release",
    platforms: { "linux-x86_64": { url: `https://localhost:${state.port}${DOWNLOAD_PATH}`, signature } },
  };
}

// Checks, then downloads and installs on a fresh channel; answers the events and how many had arrived when
// the call settled.
function check_and_install(driver) {
  return driver.executeAsyncScript(`const done = arguments[0];
    const host = window.__KESTO_HOST__;
    const events = [];
    const id = 4242;
    host.channels[id] = (message) => events.push(message);
    (async () => {
      const update = await host.invoke("plugin:updater|check", { timeout: 20000 });
      try {
        await host.invoke("plugin:updater|download_and_install", { rid: update.rid, onEvent: id });
        return { ok: true, events, at_answer: events.length };
      } catch (error) {
        return { ok: false, error: String(error), events, at_answer: events.length };
      }
    })().then(done, (error) => done({ ok: false, error: String(error), events, at_answer: events.length }));`);
}

// The program's processes that run from `path` (their executable may have been replaced meanwhile).
function processes_running(path) {
  const pids = [];
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const exe = readlinkSync(`/proc/${entry}/exe`);
      if (exe === path || exe === `${path} (deleted)`) pids.push(Number(entry));
    } catch {
      // gone, or not ours
    }
  }
  return pids;
}

describe("the updater in the real program", () => {
  let server;
  let folder;
  let executable;
  let app;
  before(async () => {
    server = await start_update_server();
    // The program installs over its own executable, so it runs from a copy.
    folder = mkdtempSync(join(tmpdir(), "kesto-e2e-updater-"));
    executable = join(folder, "kesto-typing-tool-test");
    copyFileSync(TEST_EXECUTABLE, executable);
    // A helper left by another build: the program must put its own in its place before a transfer.
    writeFileSync(join(folder, "kesto-fetch-update"), Buffer.concat([readFileSync(FETCH_HELPER), Buffer.from("old")]), {
      mode: 0o755,
    });
    app = await launch_app({ executable, env: { KESTO_TEST_UPDATE_PORT: String(server.port) } });
  });
  after(async () => {
    for (const pid of processes_running(executable)) {
      try {
        process.kill(pid, "SIGTERM");
      } catch {
        // already ended
      }
    }
    await app?.close();
    await server?.close();
    if (folder) rmSync(folder, { recursive: true, force: true });
  });

  it("sends the progress events to the page's channel and refuses a bad signature", async () => {
    const original = readFileSync(executable);
    server.state.download = Buffer.alloc(300 * 1024, 7);
    offer(server.state, signature_of(Buffer.from("another file")));
    const result = await check_and_install(app.driver);

    assert.equal(result.ok, false);
    assert.equal(result.error, "the update's signature does not match the downloaded file");
    const [started, ...rest] = result.events;
    assert.deepEqual(started, { event: "Started", data: { contentLength: server.state.download.length } });
    assert.deepEqual(rest.at(-1), { event: "Finished" });
    const progress = rest.slice(0, -1);
    assert.ok(progress.length > 1, `expected several Progress events, got ${progress.length}`);
    assert.ok(progress.every((e) => e.event === "Progress"));
    assert.equal(
      progress.reduce((sum, e) => sum + e.data.chunkLength, 0),
      server.state.download.length,
    );
    // Every event reached the page before the answer did.
    assert.equal(result.at_answer, result.events.length);
    assert.ok(readFileSync(executable).equals(original), "the executable changed");
    assert.ok(readFileSync(join(folder, "kesto-fetch-update")).equals(readFileSync(FETCH_HELPER)), "old helper kept");
  });

  it("installs a signed update over the running executable and a new process of the new version takes over", async () => {
    const program = readFileSync(NEXT_EXECUTABLE);
    const inode_before = statSync(executable).ino;
    const [old_pid] = processes_running(executable);
    assert.ok(old_pid, "the program is not running from its copy");
    assert.deepEqual(await invoke_from_page(app.driver, "plugin:app|version", {}), { ok: true, value: BUILT_VERSION });
    server.state.download = program;
    server.state.requests = [];
    offer(server.state, signature_of(program));
    const installing = check_and_install(app.driver).catch(() => null); // the page goes away with the restart

    const deadline = Date.now() + 30000;
    let restarted;
    while (!restarted && Date.now() < deadline) {
      await new Promise((r) => setTimeout(r, 100));
      const running = processes_running(executable);
      if (!running.includes(old_pid)) [restarted] = running;
    }
    assert.ok(restarted, `the old process ${old_pid} did not give way to a new one`);
    assert.notEqual(statSync(executable).ino, inode_before, "the executable was not replaced");
    assert.ok(readFileSync(executable).equals(program));
    assert.ok(statSync(executable).mode & 0o100, "the new executable cannot be run");
    assert.deepEqual(
      readdirSync(folder).sort(),
      ["kesto-fetch-update", "kesto-typing-tool-test"],
      "files left beside the executable",
    );

    // The new process runs the new version, and its own first check asks for updates to it.
    const attached = await attach_app(automation_address(restarted));
    try {
      assert.deepEqual(await invoke_from_page(attached.driver, "plugin:app|version", {}), {
        ok: true,
        value: NEXT_VERSION,
      });
    } finally {
      await attached.close();
    }
    await Promise.race([installing, new Promise((r) => setTimeout(r, 1000))]);
  });
});
