// The window's context menus, read from the accessibility tree as a screen reader sees them: on the candidate's
// screens and an admin screen no item ever navigates (Back, Forward, Stop, Reload, links, images); a text field
// keeps its editing items; the exam shows no menu at all.
import assert from "node:assert/strict";
import { execFileSync, spawn } from "node:child_process";
import { resolve } from "node:path";
import { createInterface } from "node:readline";
import { after, before, describe, it } from "node:test";
import { log_in_candidate } from "./candidate_session.mjs";
import { program_processes, start_session_bus } from "./desktop_session.mjs";
import { close_completion_dialog, enter_exam, finish_early, seed_exam, typing_area } from "./exam_actions.mjs";
import { launch_app, wait_for_text } from "./harness.mjs";
import { find, go_in_page, sign_in_admin, wait_for_path } from "./page_actions.mjs";

const xdo = (...args) => execFileSync("xdotool", args, { stdio: "pipe" }).toString().trim();
const EDITING_ITEMS = new Set([
  "Cut",
  "Copy",
  "Paste",
  "Paste as Plain Text",
  "Delete",
  "Select All",
  "Insert Emoji",
  "Insert Unicode Control Character",
  "Input Methods",
]);
// Stands in for what a page may show anywhere: a link around an image. Marked so the tests can find it.
const ADD_LINK_PROBE = `
  const link = document.createElement("a");
  link.href = "/"; link.id = "menu-probe-link";
  link.style.cssText = "position:fixed;left:8px;bottom:8px;display:block;width:40px;height:40px;z-index:99999";
  const image = document.createElement("img");
  image.width = 40; image.height = 40; image.alt = "";
  image.src = "data:image/svg+xml," + encodeURIComponent("<svg xmlns='http://www.w3.org/2000/svg' width='40' height='40'><rect width='40' height='40' fill='teal'/></svg>");
  link.append(image);
  document.body.append(link);`;

/** Runs the accessibility watcher on the program; its menus arrive in `shown`, each a list of item names. */
async function watch_menus(pid, bus_address) {
  const watcher = spawn("/usr/bin/python3", [resolve(import.meta.dirname, "menu_watcher.py"), String(pid)], {
    env: { ...process.env, DBUS_SESSION_BUS_ADDRESS: bus_address },
    stdio: ["ignore", "pipe", "inherit"],
  });
  const shown = [];
  let hidden = 0;
  let ready = false;
  createInterface({ input: watcher.stdout }).on("line", (line) => {
    if (line === "ready") ready = true;
    else if (line === "hidden") hidden += 1;
    else shown.push(JSON.parse(line));
  });
  const deadline = Date.now() + 10000;
  while (!ready) {
    assert.ok(Date.now() < deadline, "the accessibility watcher never started");
    await new Promise((r) => setTimeout(r, 20));
  }
  return { shown, hidden: () => hidden, stop: () => watcher.kill("SIGKILL") };
}

/** Notes every contextmenu event the page sees, after the page's own handlers: its target and whether it was refused. */
const RECORD_CONTEXT_MENUS = `
  if (!window.__menu_events) {
    window.__menu_events = [];
    window.addEventListener("contextmenu", (event) => window.__menu_events.push({
      target: event.target.id || event.target.tagName, refused: event.defaultPrevented }));
  }`;

/** Right-clicks the window at a point of the page (CSS pixels from its top left) and waits for the page to see it. */
async function right_click(driver, [x, y], what) {
  const before = await driver.executeScript(`${RECORD_CONTEXT_MENUS}; return window.__menu_events.length`);
  const window_id = xdo("search", "--onlyvisible", "--name", "^Kesto Typing Tool$").split("\n")[0];
  const [left, top] = xdo("getwindowgeometry", "--shell", window_id)
    .split("\n")
    .filter((line) => /^[XY]=/.test(line))
    .map((line) => Number(line.split("=")[1]));
  xdo("mousemove", "--sync", String(left + Math.round(x)), String(top + Math.round(y)));
  xdo("click", "3");
  await driver.wait(
    async () => (await driver.executeScript("return window.__menu_events.length")) > before,
    10000,
    `the page never saw the right click on ${what} at ${x}, ${y}`,
  );
  return driver.executeScript("return window.__menu_events.at(-1)");
}

/** The middle of an element, in the window's pixels, scrolled into view first. */
function middle_of(element) {
  return element.getDriver().executeScript(
    `const element = arguments[0];
     element.scrollIntoView({ block: "center" });
     const rect = element.getBoundingClientRect();
     return [rect.x + rect.width / 2, rect.y + rect.height / 2];`,
    element,
  );
}

/** A point of the page with nothing under it but the screen's own background. */
async function empty_point(driver) {
  const point = await driver.executeScript(`
    for (let y = innerHeight - 40; y > 40; y -= 20)
      for (let x = innerWidth - 40; x > 40; x -= 20) {
        const under = document.elementFromPoint(x, y);
        if (under && ![...under.childNodes].some((node) => node.nodeType === 3 && node.textContent.trim()) &&
            !under.closest("a, button, input, textarea, select, img, svg, label, [tabindex]")) return [x, y];
      }
    return null;`);
  assert.ok(point, "the screen has no empty space to click");
  return point;
}

function assert_editing_menu(menu) {
  assert.ok(menu.length > 0, "an empty menu was shown");
  for (const item of menu) assert.ok(EDITING_ITEMS.has(item), `the menu offers "${item}": ${menu.join(", ")}`);
  assert.ok(menu.includes("Paste"), `a text field's menu lacks Paste: ${menu.join(", ")}`);
}

describe("the window's context menus", () => {
  let bus;
  let app;
  let menus;
  before(async () => {
    bus = await start_session_bus();
    app = await launch_app({ env: { DBUS_SESSION_BUS_ADDRESS: bus.address } });
    await wait_for_text(app.driver, "Typing test and practice", 20000);
    await seed_exam(app.driver, { roll: "101", password: "2468" });
    const [pid] = program_processes(app.data_home);
    menus = await watch_menus(pid, bus.address);
  });
  after(async () => {
    menus?.stop();
    await app?.close();
    bus?.stop();
  });

  /**
   * Right-clicks empty space and a link around an image, then a text field: the field's menu is the only one
   * shown, with editing items only. Menus are handled in order, so once the field's shows, the others would have.
   */
  async function check_screen(driver, field) {
    const from = menus.shown.length;
    const hidden = menus.hidden();
    assert.equal((await right_click(driver, await empty_point(driver), "empty space")).refused, false);
    await driver.executeScript(ADD_LINK_PROBE);
    const on_link = await right_click(driver, await middle_of(await find(driver, { id: "menu-probe-link" })), "a link");
    assert.equal(on_link.target, "IMG");
    await driver.executeScript("document.getElementById('menu-probe-link').remove()");
    await right_click(driver, await middle_of(field), "a text field");
    await driver.wait(async () => menus.shown.length > from, 10000, "the text field showed no menu");
    const seen = menus.shown.slice(from);
    assert.equal(seen.length, 1, `menus shown: ${JSON.stringify(seen)}`);
    assert_editing_menu(seen[0]);
    xdo("key", "Escape");
    await driver.wait(async () => menus.hidden() > hidden, 10000, "the menu never closed");
  }

  it("the candidate's login screen: editing items in its fields, nothing that navigates", async () => {
    const { driver } = app;
    await go_in_page(driver, "/candidate/login");
    await check_screen(driver, await find(driver, { id: "candidate-roll" }));
  });

  let exam_from;
  it("the candidate's home and the exam: no navigation on the home, no menu at all in the exam", async () => {
    const { driver } = app;
    await log_in_candidate(driver, "101", "2468");
    // The home has no text field of its own: one is added for the right click that must show a menu.
    await driver.executeScript(
      `const field = document.createElement("input"); field.id = "menu-probe-field";
       field.style.cssText = "position:fixed;left:80px;bottom:8px;width:120px;z-index:99999";
       document.body.append(field);`,
    );
    await check_screen(driver, await find(driver, { id: "menu-probe-field" }));
    await driver.executeScript("document.getElementById('menu-probe-field').remove()");

    await enter_exam(driver, "Start test");
    exam_from = menus.shown.length;
    const area = await typing_area(driver);
    await area.sendKeys("the quick");
    for (const point of [await middle_of(area), await empty_point(driver)]) {
      assert.equal((await right_click(driver, point, "the exam")).refused, true, "the exam let a context menu through");
    }
  });

  it("the completed screen: nothing that navigates, and the exam's right clicks showed nothing", async () => {
    const { driver } = app;
    await finish_early(driver);
    await close_completion_dialog(driver);
    await wait_for_path(driver, "/completed");
    await driver.executeScript(
      `const field = document.createElement("input"); field.id = "menu-probe-field";
       field.style.cssText = "position:fixed;left:80px;bottom:8px;width:120px;z-index:99999";
       document.body.append(field);`,
    );
    await check_screen(driver, await find(driver, { id: "menu-probe-field" }));
    // The completed screen's field menu came after the exam's right clicks: it is the only menu since the exam began.
    assert.equal(
      menus.shown.length - exam_from,
      1,
      `menus since the exam began: ${JSON.stringify(menus.shown.slice(exam_from))}`,
    );
  });

  it("an admin screen: editing items in its text field, nothing that navigates", async () => {
    const { driver } = app;
    await sign_in_admin(driver);
    await go_in_page(driver, "/test-details");
    await check_screen(driver, await find(driver, { css: "input[type='text'], input:not([type])" }));
  });
});
