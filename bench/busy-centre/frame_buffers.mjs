// What painting a screen's open costs the web process in memory it must touch afresh: with compositing off, WebKit
// paints each frame's changed area into a new shared buffer the size of that area's bounds (memfd_create, then
// mmap), so a frame that repaints the whole window maps about 4 MB of new pages, and on a machine where first
// touches are dear that is most of its paint. Counted with strace on the web process over OPENS opens of SCREEN
// (reports), from the route change to the frame after the data, plus FOLLOW ms of follow-up frames. Steady under load:
// bytes, not time. BUSY (1; 0 for an empty database), PROGRAM as in bench.mjs; STYLE, style rules added to the page first. Needs strace and the right to trace the
// program's processes. Run with `e2e/with_xvfb.sh node bench/busy-centre/frame_buffers.mjs`.
import { spawn } from "node:child_process";
import { readFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { descendant_pids } from "../../e2e/harness.mjs";
import { back_to_menu, open_centre } from "./centre_app.mjs";
import { SCREEN_DRAWN as DRAWN, SCREEN_PATHS as PATHS } from "./screens.mjs";

const OPENS = Number(process.env.OPENS ?? 4);
const FOLLOW = Number(process.env.FOLLOW ?? 600);
const BUSY = process.env.BUSY !== "0";
const SCREEN = process.env.SCREEN ?? "reports";

// Route change, the frame with the data painted (wall-clock seconds, as strace stamps its lines), FOLLOW ms later.
const OPEN = `
  const wall = () => (performance.timeOrigin + performance.now()) / 1000;
  window.__open = (path, drawn, follow) => new Promise((resolve) => {
    const start = wall();
    history.pushState(null, "", path);
    dispatchEvent(new PopStateEvent("popstate"));
    const check = () => {
      if (!drawn()) return requestAnimationFrame(check);
      // A message posted from a frame's callbacks is handled after that frame is painted.
      const painted = new MessageChannel();
      painted.port1.onmessage = () => {
        const data = wall();
        setTimeout(() => resolve({ start, data, end: wall() }), follow);
      };
      painted.port2.postMessage(null);
    };
    requestAnimationFrame(check);
  });`;

const app = await open_centre({ program: process.env.PROGRAM, busy: BUSY });
const log = join(tmpdir(), `frame-buffers-${process.pid}.txt`);
let strace = null;
try {
  const { driver } = app;
  await driver.executeScript(OPEN);
  // A style rule to try on the page before it is measured, without a build.
  if (process.env.STYLE)
    await driver.executeScript(
      "const style = document.createElement('style'); style.textContent = arguments[0]; document.head.append(style);",
      process.env.STYLE,
    );
  const web = app
    .program_pids()
    .flatMap((pid) => [pid, ...descendant_pids(pid)])
    .find((pid) => readFileSync(`/proc/${pid}/comm`, "utf8").startsWith("WebKitWebProces"));
  strace = spawn("strace", ["-f", "-ttt", "-e", "trace=memfd_create,mmap", "-o", log, "-p", String(web)], {
    stdio: ["ignore", "ignore", "pipe"],
  });
  // Attached once it says so.
  await new Promise((resolve, reject) => {
    strace.stderr.on("data", (text) => String(text).includes("attached") && resolve());
    strace.once("exit", (code) => reject(new Error(`strace ended (${code}) before attaching`)));
  });
  const windows = [];
  for (let i = 0; i <= OPENS; i++) {
    await back_to_menu(driver);
    const open = await driver.executeAsyncScript(
      `const done = arguments[arguments.length - 1];
       window.__open(arguments[0], () => ${DRAWN[SCREEN]}, arguments[1]).then(done);`,
      PATHS[SCREEN],
      FOLLOW,
    );
    // The first open loads the screen's code; it is left out.
    if (i > 0) windows.push(open);
  }
  strace.kill("SIGINT");
  await new Promise((resolve) => strace.once("exit", resolve));
  // Each shared buffer WebKit mapped for a frame: an mmap of a memfd, read write, shared.
  const buffers = readFileSync(log, "utf8")
    .split("\n")
    .map((line) => /^\d+\s+(\d+\.\d+) mmap\(NULL, (\d+), PROT_READ\|PROT_WRITE, MAP_SHARED, /.exec(line))
    .filter(Boolean)
    .map(([, at, bytes]) => ({ at: Number(at), bytes: Number(bytes) }));
  const sum = (list) => list.reduce((total, { bytes }) => total + bytes, 0);
  const per_open = (pick) => windows.map(pick).reduce((a, b) => a + b, 0) / windows.length;
  const until_data = (w) => buffers.filter(({ at }) => at >= w.start && at <= w.data);
  const after_data = (w) => buffers.filter(({ at }) => at > w.data && at <= w.end);
  const mb = (bytes) => (bytes / 1e6).toFixed(2);
  console.log(
    `${SCREEN} ${BUSY ? "busy" : "empty"}, ${windows.length} opens: frame buffers mapped per open, to the frame with ` +
      `the data ${per_open((w) => until_data(w).length).toFixed(1)} (${mb(per_open((w) => sum(until_data(w))))} MB), ` +
      `in the next ${FOLLOW} ms ${per_open((w) => after_data(w).length).toFixed(1)} ` +
      `(${mb(per_open((w) => sum(after_data(w))))} MB)`,
  );
  for (const w of windows)
    console.log(
      `  to the data: ${until_data(w)
        .map(({ bytes }) => mb(bytes))
        .join(" + ")} MB; after: ` +
        `${
          after_data(w)
            .map(({ bytes }) => mb(bytes))
            .join(" + ") || "none"
        }`,
    );
} finally {
  strace?.kill();
  await app.close();
}
