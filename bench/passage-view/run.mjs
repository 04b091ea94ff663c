// Drives the bench page in WebKitGTK (MiniBrowser through WebKitWebDriver) and prints the figures.
import { createServer } from "node:http";
import { readFile } from "node:fs/promises";
import { extname, join, normalize, sep } from "node:path";
import { fileURLToPath } from "node:url";
import { Builder } from "selenium-webdriver";
import { start_driver, summarise } from "../driver.mjs";

const DIST = fileURLToPath(new URL("./dist/", import.meta.url));
const TYPES = {
  ".html": "text/html",
  ".js": "text/javascript",
  ".css": "text/css",
  ".woff2": "font/woff2",
  ".woff": "font/woff",
};
const BAND = 1000;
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
  const ms = (x) => `${x.toFixed(1)} ms`.padStart(8);
  const line = (label, x) => `  ${label.padEnd(30)} median ${ms(x.median)}   p95 ${ms(x.p95)}`;
  const floor = summarise(samples.floor);
  const view = summarise(samples.view);
  console.log(
    `Keystroke to painted frame: 7,000-character passage, typed text growing from ${FIRST} to ${LAST} characters, ` +
      `${view.n} keystrokes per phase (WebKit's clock has 1 ms steps)`,
  );
  console.log(line("floor (bare textarea)", floor));
  console.log(line("PassageView + textarea", view));
  console.log(line("  of which script (view)", summarise(script.view)));
  console.log(line("  of which script (floor)", summarise(script.floor)));
  const ratio = (a, b) => `${(a / b).toFixed(2)}x`;
  console.log(
    `  ratio view / floor             median ${ratio(view.median, floor.median)}   p95 ${ratio(view.p95, floor.p95)}`,
  );
  console.log("  by typed length (median / p95, floor then view):");
  for (let band = 0; band * BAND < samples.view.length; band++) {
    const part = (list) => summarise(list.slice(band * BAND, (band + 1) * BAND));
    const f = part(samples.floor);
    const v = part(samples.view);
    const from = FIRST + band * BAND;
    const to = Math.min(LAST, from + BAND - 1);
    const pair = (x) => `${x.median.toFixed(0)} / ${x.p95.toFixed(0)} ms`;
    console.log(`    ${`${from}-${to}`.padEnd(11)} floor ${pair(f)}   view ${pair(v)}`);
  }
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
