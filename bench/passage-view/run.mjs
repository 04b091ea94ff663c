// Drives the bench page in WebKitGTK (MiniBrowser through WebKitWebDriver) and prints the figures.
import { createServer } from "node:http";
import { readFile } from "node:fs/promises";
import { extname, join, normalize, sep } from "node:path";
import { fileURLToPath } from "node:url";
import { Builder } from "selenium-webdriver";
import { start_driver } from "../driver.mjs";
import { report_keystrokes } from "../keystroke_report.mjs";

const DIST = fileURLToPath(new URL("./dist/", import.meta.url));
const TYPES = {
  ".html": "text/html",
  ".js": "text/javascript",
  ".css": "text/css",
  ".woff2": "font/woff2",
  ".woff": "font/woff",
};
// The typed lengths measured; the default is every keystroke of the whole passage.
const FIRST = Number(process.env.BENCH_FIRST ?? 1);
const LAST = Number(process.env.BENCH_LAST ?? 7000);

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

/** Serves the built bench page on loopback; nothing outside dist/ is reachable. */
function serve_dist() {
  const root = DIST.endsWith(sep) ? DIST : DIST + sep;
  const server = createServer(async (request, response) => {
    const path = decodeURIComponent(new URL(request.url ?? "/", "http://localhost").pathname);
    const file = normalize(join(root, path === "/" ? "index.html" : path));
    if (!file.startsWith(root)) {
      response.writeHead(403).end();
      return;
    }
    try {
      const body = await readFile(file);
      response.writeHead(200, { "content-type": TYPES[extname(file)] ?? "application/octet-stream" }).end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

function report({ samples, script }) {
  report_keystrokes({
    heading: "Keystroke to painted frame: 7,000-character passage",
    view_label: "PassageView + textarea",
    samples,
    script,
    first: FIRST,
    last: LAST,
  });
}

const server = await serve_dist();
const driver_process = await start_driver();
let driver;
try {
  // No binary given: WebKitWebDriver starts its default browser, MiniBrowser.
  driver = await new Builder()
    .usingServer(`http://127.0.0.1:${driver_process.port}`)
    .withCapabilities({ browserName: "MiniBrowser" })
    .build();
  await driver.get(`http://127.0.0.1:${server.address().port}/`);
  await driver.wait(() => driver.executeScript("return !!window.__bench"), 20000);
  await driver.executeScript("window.__bench.start(arguments[0], arguments[1])", FIRST, LAST);
  let state;
  do {
    await sleep(2000);
    state = await driver.executeScript("return { status: window.__bench.status, error: window.__bench.error }");
  } while (state.status === "running");
  if (state.status !== "done") throw new Error(`bench failed: ${state.error}`);
  report(await driver.executeScript("return { samples: window.__bench.samples, script: window.__bench.script }"));
} finally {
  await driver?.quit().catch(() => {});
  await driver_process.stop();
  server.close();
}
