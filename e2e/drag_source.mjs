// A drag from another program's window (e2e/drag_source.py) into the program's window, with the real pointer.
import { execFileSync, spawn } from "node:child_process";
import { resolve } from "node:path";

const xdo = (...args) => execFileSync("xdotool", args, { stdio: "pipe" }).toString().trim();

// What the page sees of a drag, each change of event or element once: a drag the window never answered then tells
// a page that heard nothing of it (the X handshake) from one that was over an element that takes no drop.
const WATCH_DRAGS = `
  window.__drags_seen = [];
  if (!window.__drags_watched) {
    window.__drags_watched = true;
    for (const type of ["dragenter", "dragover", "dragleave", "drop"]) {
      addEventListener(type, (event) => {
        const element = event.target instanceof Element ? event.target : null;
        const name = element ? element.tagName.toLowerCase() + (element.getAttribute("aria-label") ? "[" + element.getAttribute("aria-label") + "]" : "") : String(event.target);
        const line = type + " on " + name;
        const seen = window.__drags_seen;
        if (seen.at(-1)?.startsWith(line)) return;
        if (seen.length < 30) seen.push(line + " at " + event.clientX + "," + event.clientY);
      }, true);
    }
  }`;

/**
 * Drags what drag_source.py offers (`source_args`: a file, or "--text" and a text) to the screen point `target`
 * and drops it there. Resolves with the source's events ("data" when the target read what was dragged: the web view
 * reads it while the pointer is over it, before any drop, so it says nothing of the drop; "dropped" when the target
 * said it took the drop, "not dropped" otherwise).
 */
export async function drag_and_drop(driver, source_args, target) {
  // Now and then, on a loaded machine, WebKit answers none of a drag's moves over the window (inside its own drop
  // handling; twice in a row once, at a load of about 10). A fresh gesture from a fresh source gets past it, and a
  // window that refuses drags fails every one.
  for (let attempt = 1; ; attempt++) {
    try {
      return await drag_once(driver, source_args, target);
    } catch (error) {
      if (!error.unanswered || attempt === DRAG_ATTEMPTS) throw error;
      console.error(
        `${error.message} (the source's events: ${error.events.join(", ")}; the page's: ` +
          `${error.seen.join(", ") || "none"}); dragging once more`,
      );
    }
  }
}

const DRAG_ATTEMPTS = 3;

async function drag_once(driver, source_args, target) {
  await driver.executeScript(WATCH_DRAGS);
  const source = spawn("/usr/bin/python3", [resolve(import.meta.dirname, "drag_source.py"), ...source_args], {
    stdio: ["ignore", "pipe", "inherit"],
  });
  const events = [];
  let output = "";
  source.stdout.on("data", (chunk) => {
    output += chunk;
    const lines = output.split("\n");
    output = lines.pop();
    events.push(...lines);
  });
  const ended = new Promise((r) => source.on("exit", r));
  const wait_for_event = (test, what) =>
    driver.wait(async () => events.some(test), 15000, `the drag never reached ${what}`);
  try {
    await wait_for_event((e) => e === "ready", "its window");
    xdo("mousemove", "--sync", "80", "80");
    xdo("mousedown", "1");
    // The drag starts once the pointer has moved far enough with the button down.
    xdo("mousemove", "--sync", "100", "100");
    await wait_for_event((e) => e === "begin", "its start");
    // Over the window, the window answers with the action it would take on a drop.
    xdo("mousemove", "--sync", String(target.x), String(target.y));
    xdo("mousemove", "--sync", String(target.x + 10), String(target.y + 10));
    try {
      await wait_for_event((e) => /^action [1-9]/.test(e), "the window");
    } catch (error) {
      // Called off, not dropped: Escape ends the drag where it is.
      xdo("key", "Escape");
      xdo("mouseup", "1");
      const seen = await driver.executeScript("return window.__drags_seen").catch(() => ["unreadable"]);
      throw Object.assign(error, { unanswered: true, events: [...events], seen });
    }
    xdo("mouseup", "1");
    await wait_for_event((e) => e === "end", "its end");
    return events;
  } finally {
    source.kill();
    await ended;
  }
}

/** The screen point of the program's window at (x, y) within it; gives the window the keyboard too. */
export function window_point(x, y) {
  const id = xdo("search", "--name", "^Kesto Typing Tool$").split("\n")[0];
  xdo("windowfocus", "--sync", id);
  const [left, top] = xdo("getwindowgeometry", "--shell", id)
    .split("\n")
    .filter((line) => /^[XY]=/.test(line))
    .map((line) => Number(line.split("=")[1]));
  return { x: left + x, y: top + y };
}
