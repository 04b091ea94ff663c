// Where a busy screen's open goes: one screen of the busy centre opened OPENS times in the real program, each open
// printed as a timeline from the route change: every bridge call (sent, answered), each change of the page's markup
// (with the elements it added), the frames, the first frame that shows the screen's data, the moment a 1 ms timer
// noticed the data and the frame painted after that, and the spans the page's thread was held (a message posted every
// turn that came back late). Not a ratio: a tool for finding what to cut. SCREEN (reports), BUSY (1; 0 for an empty
// database), PROGRAM as in bench.mjs.
// Run with `e2e/with_xvfb.sh node bench/busy-centre/trace.mjs`.
import { back_to_menu, open_centre } from "./centre_app.mjs";
import { SCREEN_DRAWN as DRAWN, SCREEN_PATHS as PATHS } from "./screens.mjs";

const OPENS = Number(process.env.OPENS ?? 3);
const BUSY = process.env.BUSY !== "0";
const SCREEN = process.env.SCREEN ?? "reports";

const HELPERS = `
  const host = window.__KESTO_HOST__;
  const invoke = host.invoke.bind(host);
  window.__events = null;
  const note = (what) => window.__events?.push([performance.now(), what]);
  // A build may mark its own steps.
  window.__mark = (what) => note("mark: " + what);
  let call = 0;
  host.invoke = (command, args, options) => {
    const id = ++call;
    const sql = args?.query ? " " + String(args.query).replace(/\\s+/g, " ").slice(0, 70) : "";
    note("call " + id + " sent " + command.replace("plugin:", "") + sql);
    return invoke(command, args, options).then((answer) => {
      const size = typeof answer === "string" ? answer.length : JSON.stringify(answer ?? null).length;
      note("call " + id + " answered (" + size + " chars)");
      return answer;
    });
  };
  new MutationObserver((records) => {
    let added = 0;
    for (const record of records) for (const node of record.addedNodes) added += node.nodeType === 1 ? 1 + node.getElementsByTagName("*").length : 0;
    note("markup changed: " + records.length + " records, " + added + " elements added");
  }).observe(document.getElementById("root"), { childList: true, subtree: true, characterData: true });
  // The page's thread held: a message posted every turn; one that comes back late shows a span of work.
  const channel = new MessageChannel();
  let posted = 0;
  channel.port1.onmessage = () => {
    const now = performance.now();
    if (now - posted > 8) note("thread held " + (now - posted).toFixed(1) + " ms");
    if (window.__events) { posted = performance.now(); channel.port2.postMessage(null); }
  };
  // Each frame, and the first one whose callbacks find the screen's data: the frame a user first sees it in.
  let shows = null;
  // One loop of frames a trace: a loop of an earlier trace ends at its first frame after this one starts.
  const frames = (events) => requestAnimationFrame(() => {
    note("frame");
    if (shows?.()) {
      shows = null;
      note("FIRST FRAME WITH THE DATA");
      const after = new MessageChannel();
      after.port1.onmessage = () => note("FIRST FRAME WITH THE DATA PAINTED");
      after.port2.postMessage(null);
    }
    if (window.__events === events) frames(events);
  });
  window.__until = (test) => new Promise((resolve) => { const check = () => (test() ? resolve() : setTimeout(check, 1)); check(); });
  window.__trace = async (path, drawn) => {
    window.__events = [];
    const start = performance.now();
    posted = start; channel.port2.postMessage(null); shows = drawn; frames(window.__events);
    history.pushState(null, "", path);
    dispatchEvent(new PopStateEvent("popstate"));
    await window.__until(drawn);
    const rows = [...document.querySelectorAll("tbody tr")].filter((row) => row.cells.length > 1);
    note("DRAWN: window " + innerWidth + "x" + innerHeight + ", " + rows.length + " rows, the first table body at " +
      Math.round(document.querySelector("tbody")?.getBoundingClientRect().top ?? -1));
    await new Promise((resolve) => requestAnimationFrame(() => { const c = new MessageChannel(); c.port1.onmessage = resolve; c.port2.postMessage(null); }));
    note("PAINTED");
    await new Promise((resolve) => setTimeout(resolve, 400));
    const events = window.__events;
    window.__events = null;
    return events.map(([at, what]) => [at - start, what]);
  };`;

const app = await open_centre({ program: process.env.PROGRAM, busy: BUSY });
try {
  const { driver } = app;
  await driver.executeScript(HELPERS);
  for (let i = 0; i <= OPENS; i++) {
    await back_to_menu(driver);
    await driver.executeScript(
      `window.__trace_result = null; window.__trace(arguments[0], () => ${DRAWN[SCREEN]}).then((r) => { window.__trace_result = r; });`,
      PATHS[SCREEN],
    );
    await driver.wait(async () => (await driver.executeScript("return window.__trace_result")) !== null, 60000);
    const events = await driver.executeScript("return window.__trace_result");
    // The first open loads the screen's code and warms the caches; it is shown too, marked.
    console.log(`--- ${SCREEN} ${BUSY ? "busy" : "empty"}, open ${i}${i === 0 ? " (first visit)" : ""}`);
    for (const [at, what] of events)
      if (what !== "frame" || events.length < 400) console.log(`${at.toFixed(1).padStart(8)}  ${what}`);
  }
} finally {
  await app.close();
}
