// What the window lets the page do and where it lets it go: the content security policy, navigation, drops,
// and the web view's keys: reload refused, print.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { chmodSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, it } from "node:test";
import { log_in_candidate } from "./candidate_session.mjs";
import { enter_exam, exam_screen_state, seed_exam, test_button_label, typing_area } from "./exam_actions.mjs";
import { sqlite } from "./sqlite_reader.mjs";
import { BUILT_VERSION, APP_ORIGIN, invoke_from_page, launch_app, wait_for_text } from "./harness.mjs";
import { dialog_open, find, go_in_page, press, press_button, sign_in_admin, wait_for_path } from "./page_actions.mjs";
import {
  caught_up_with_host,
  log_keys,
  page_settled,
  still_on_watched_page,
  wait_for_key,
  watch_for_unload,
} from "./page_state.mjs";
import { drag_and_drop, window_point } from "./drag_source.mjs";

const xdo = (...args) => execFileSync("xdotool", args, { stdio: "pipe" }).toString().trim();
const MAIN_MENU = "Typing test and practice";

/** Makes a recorder the system's handler for web, mail and phone addresses; returns the file it writes to. */
function install_recording_handler(home) {
  const opened = join(home, "opened.txt");
  const recorder = join(home, "record-address.sh");
  writeFileSync(recorder, `#!/bin/sh\nprintf '%s\\n' "$1" >> '${opened}'\n`);
  chmodSync(recorder, 0o755);
  mkdirSync(join(home, "applications"), { recursive: true });
  const schemes = ["http", "https", "mailto", "tel"].map((s) => `x-scheme-handler/${s}`);
  writeFileSync(
    join(home, "applications", "kesto-recorder.desktop"),
    `[Desktop Entry]\nType=Application\nName=Recorder\nExec=${recorder} %u\nNoDisplay=true\nMimeType=${schemes.join(";")};\n`,
  );
  writeFileSync(
    join(home, "mimeapps.list"),
    `[Default Applications]\n${schemes.map((s) => `${s}=kesto-recorder.desktop`).join("\n")}\n`,
  );
  return opened;
}

const opened_addresses = (file) => (existsSync(file) ? readFileSync(file, "utf8").trim().split("\n") : []);

async function on_main_menu(driver) {
  await driver.wait(async () => (await driver.getCurrentUrl()).startsWith(`${APP_ORIGIN}/`), 5000);
  await wait_for_text(driver, MAIN_MENU);
}

/** Gives the program's window the keyboard, as a click into it would. */
function focus_window() {
  const id = xdo("search", "--name", "^Kesto Typing Tool$").split("\n")[0];
  xdo("windowfocus", "--sync", id);
  return id;
}

describe("what the window lets the page do", () => {
  let app;
  let home;
  before(async () => {
    home = mkdtempSync(join(tmpdir(), "kesto-policy-"));
    // No address should leave the window here; if one does, it goes to the recorder, not to a browser.
    install_recording_handler(home);
    app = await launch_app({ data_home: home, env: { XDG_CONFIG_HOME: home } });
    await on_main_menu(app.driver);
  });
  after(async () => {
    await app?.close();
    rmSync(home, { recursive: true, force: true });
  });

  it("runs no injected script or eval, loads no frame, and lets images come from data: and blob:", async () => {
    const seen = await app.driver.executeAsyncScript(`const done = arguments[0];
      (async () => {
        const refused = (fn) => { try { fn(); return false; } catch { return true; } };
        const script = document.createElement("script");
        script.textContent = "window.__injected_ran = true";
        document.head.append(script);
        let framed = false;
        // The frame either runs and says so, or the policy refuses it and says so: whichever comes first.
        const frame_settled = new Promise((resolve) => {
          window.addEventListener("message", (event) => { if (event.data === "framed") { framed = true; resolve(); } });
          document.addEventListener("securitypolicyviolation", (event) => {
            if (event.blockedURI.startsWith("data")) resolve();
          });
        });
        const frame = document.createElement("iframe");
        frame.src = "data:text/html,<script>parent.postMessage('framed', '*')<\\/script>";
        document.body.append(frame);
        const image_loads = (src) => new Promise((resolve) => {
          const image = new Image();
          image.onload = () => resolve(true);
          image.onerror = () => resolve(false);
          image.src = src;
        });
        const canvas = document.createElement("canvas");
        canvas.width = canvas.height = 4;
        const png = canvas.toDataURL("image/png");
        const blob = await new Promise((resolve) => canvas.toBlob(resolve));
        const outside = await fetch("https://example.org/").then(() => "fetched", () => "blocked");
        await frame_settled;
        frame.remove();
        await document.fonts.ready;
        return {
          eval: refused(() => eval("1")),
          function: refused(() => new Function("return 1")),
          injected: window.__injected_ran === true,
          framed,
          data_image: await image_loads(png),
          blob_image: await image_loads(URL.createObjectURL(blob)),
          outside,
          font: document.fonts.check("16px 'Geist Variable'"),
        };
      })().then(done, (e) => done(String(e)));`);
    assert.deepEqual(seen, {
      eval: true,
      function: true,
      injected: false,
      framed: false,
      data_image: true,
      blob_image: true,
      outside: "blocked",
      font: true,
    });
  });

  it("shows the screens without a single refusal of the policy", async () => {
    const { driver } = app;
    await driver.executeScript(`window.__violations = [];
      document.addEventListener("securitypolicyviolation", (e) => window.__violations.push(e.violatedDirective + " " + e.blockedURI));`);
    await sign_in_admin(driver);
    for (const path of [
      "/admin",
      "/test-details",
      "/candidate-details",
      "/question-paper",
      "/bulk-candidates",
      "/reports",
      "/settings",
      "/manual",
    ]) {
      await go_in_page(driver, path);
      await wait_for_path(driver, path);
      await find(driver, { css: "main, [data-slot='card'], h1" });
      await page_settled(driver);
    }
    await go_in_page(driver, "/settings");
    await wait_for_text(driver, "Typing screen");
    await press_button(driver, "Reset software", dialog_open);
    await page_settled(driver);
    // Refusals are reported in tasks of their own: let those already queued run.
    await caught_up_with_host(driver);
    assert.deepEqual(await driver.executeScript("return window.__violations"), []);
  });
});

describe("where the window goes", () => {
  let app;
  let home;
  let opened;
  let scratch;
  before(async () => {
    home = mkdtempSync(join(tmpdir(), "kesto-navigation-"));
    scratch = mkdtempSync(join(tmpdir(), "kesto-drop-"));
    opened = install_recording_handler(home);
    app = await launch_app({ data_home: home, env: { XDG_CONFIG_HOME: home } });
    await on_main_menu(app.driver);
  });
  after(async () => {
    await app?.close();
    rmSync(home, { recursive: true, force: true });
    rmSync(scratch, { recursive: true, force: true });
  });

  it("hands a plainly clicked web, mail or phone link to the system's handler and stays", async () => {
    const { driver } = app;
    const links = ["https://example.org/plain", "mailto:office@example.org", "tel:+911234567890"];
    await driver.executeScript(
      `window.__still_here = true;
       arguments[0].forEach((href, i) => {
         const a = document.createElement("a");
         a.id = "link-" + i; a.href = href; a.textContent = href; a.style.display = "block";
         document.body.prepend(a);
       });`,
      links,
    );
    for (let i = 0; i < links.length; ++i) await press(driver, { id: `link-${i}` }, null);
    await driver.wait(
      async () => opened_addresses(opened).length === links.length,
      10000,
      "the handler was not called",
    );
    assert.deepEqual(opened_addresses(opened).sort(), [...links].sort());
    assert.equal(await driver.executeScript("return window.__still_here"), true);
    await driver.executeScript(`for (const a of document.querySelectorAll("[id^='link-']")) a.remove();`);
  });

  it("refuses typed, scripted and file addresses, and the page stays where it was", async () => {
    const { driver } = app;
    await watch_for_unload(driver);
    // A refused load never finishes: the driver gives up waiting for it after a moment.
    await driver.manage().setTimeouts({ pageLoad: 2000 });
    for (const address of ["file:///etc/hostname", "data:text/html,<p>replaced</p>", "https://example.org/typed"]) {
      await driver.get(address).catch(() => {});
      await driver.executeScript("location.href = arguments[0]", address);
      // The host has answered the page's request to go there; a load it allowed would have begun to unload the page.
      await caught_up_with_host(driver);
      assert.ok((await driver.getCurrentUrl()).startsWith(`${APP_ORIGIN}/`), address);
      assert.equal(await still_on_watched_page(driver), true, address);
    }
    // The host answers a new window at once: the page gets no window.
    assert.deepEqual(
      await driver.executeScript(
        `return [window.open("file:///etc/hostname"), window.open("kesto://localhost/manual")];`,
      ),
      [null, null],
    );
    assert.equal((await driver.getAllWindowHandles()).length, 1);
    // A plainly clicked link goes to the handler after the typed address would have: once it is there, the typed
    // address is known to have stayed.
    await driver.executeScript(`const a = document.createElement("a");
      a.id = "link-after"; a.href = "https://example.org/after"; a.textContent = "after"; document.body.prepend(a);`);
    await press(driver, { id: "link-after" }, null);
    await driver.wait(async () => opened_addresses(opened).includes("https://example.org/after"), 10000);
    await driver.executeScript(`document.getElementById("link-after").remove();`);
    assert.deepEqual(
      opened_addresses(opened).filter((a) => a.includes("typed")),
      [],
    );
    await wait_for_text(driver, MAIN_MENU);
  });

  it("does not replace the page with a file dropped on the window", async () => {
    const { driver } = app;
    const dropped = join(scratch, "dropped.txt");
    writeFileSync(dropped, "not an exam");
    await watch_for_unload(driver);
    const events = await drag_and_drop(driver, [dropped], window_point(300, 300));
    // The window reads the file's address while the pointer moves over it, taken or not: only the end of the
    // drag tells whether the window took the drop (and so whether the page below had to stand up to it).
    assert.ok(events.includes("dropped"), `the window never took the drop: ${events.join(", ")}`);
    // The page has handled the drop and the host has answered what the page asked for after it.
    await caught_up_with_host(driver);
    assert.ok((await driver.getCurrentUrl()).startsWith(`${APP_ORIGIN}/`));
    assert.equal(await still_on_watched_page(driver), true);
    assert.deepEqual(await invoke_from_page(driver, "plugin:app|version"), { ok: true, value: BUILT_VERSION });
  });
});

describe("the web view's reload and print keys", () => {
  let app;
  before(async () => {
    app = await launch_app();
    await on_main_menu(app.driver);
  });
  after(() => app?.close());

  const marked = (driver) => driver.executeScript("return window.__before_reload === true");
  const mark = (driver) => driver.executeScript("window.__before_reload = true");

  it("refuses F5, Ctrl+R and Ctrl+Shift+R: a reload would leave a candidate's screen without the password", async () => {
    const { driver } = app;
    await mark(driver);
    await watch_for_unload(driver);
    await log_keys(driver);
    focus_window();
    xdo("key", "F5", "ctrl+r", "ctrl+shift+r", "shift");
    // Each key reaches the host only after the page; a reload the host started would reach the page before the
    // answer to a bridge call made after the last key arrived.
    await driver.wait(
      async () =>
        (await driver.executeScript("return window.__kesto_keys")).filter((key) => key === "Shift").length === 2,
      10000,
      "the page never received the last key",
    );
    await caught_up_with_host(driver);
    assert.equal(await marked(driver), true);
    assert.equal(await still_on_watched_page(driver), true);
  });

  it("leaves F5 to a page that handles it itself", async () => {
    const { driver } = app;
    await mark(driver);
    await driver.executeScript(`window.__keep_f5 = (e) => { if (e.key === "F5") e.preventDefault(); };
      window.addEventListener("keydown", window.__keep_f5);`);
    await watch_for_unload(driver);
    await log_keys(driver);
    focus_window();
    xdo("key", "F5", "shift");
    // The window hands a key to the page only once it has dealt with the one before: the host has seen F5 come
    // back unhandled or not, and a reload it started has reached the page before the bridge's answer does.
    await wait_for_key(driver, "Shift");
    await caught_up_with_host(driver);
    assert.equal(await marked(driver), true);
    assert.equal(await still_on_watched_page(driver), true);
    await driver.executeScript(`window.removeEventListener("keydown", window.__keep_f5);`);
  });

  it("resumes an exam from its autosave after a reload", async () => {
    const { driver } = app;
    const exam = await seed_exam(driver, {});
    await log_in_candidate(driver, exam.roll, exam.password);
    await enter_exam(driver, await test_button_label(driver));
    await (await typing_area(driver)).sendKeys("the quick");
    const database = join(app.data_folder, "typingtest.db");
    const autosaved = () => {
      try {
        return sqlite(database, "SELECT typed_text FROM exam_autosave") === "the quick";
      } catch {
        return false; // the program is writing at this moment
      }
    };
    await driver.wait(autosaved, 15000, "the typing was never autosaved");
    await mark(driver);
    // The keys no longer reload; a reload still happens after a crash of the page's process or through automation.
    await driver.navigate().refresh();
    await driver.wait(async () => !(await marked(driver).catch(() => true)), 10000, "the page did not reload");
    // The session lived in the page, so the candidate signs in again and resumes.
    await wait_for_path(driver, "/candidate/login");
    await log_in_candidate(driver, exam.roll, exam.password);
    assert.equal(await test_button_label(driver), "Resume test");
    await enter_exam(driver, "Resume test");
    await typing_area(driver);
    await driver.wait(
      async () => (await exam_screen_state(driver)).text === "the quick",
      10000,
      "the text was not resumed",
    );
  });

  it("opens the print dialog on Ctrl+P", async () => {
    const { driver } = app;
    focus_window();
    xdo("key", "ctrl+p");
    const print_window = () => {
      try {
        return xdo("search", "--name", "^Print$");
      } catch {
        return false; // not open (yet)
      }
    };
    const dialog = await driver.wait(async () => print_window(), 10000, "no print dialog opened");
    xdo("windowfocus", "--sync", dialog.split("\n")[0]);
    xdo("key", "Escape");
    await driver.wait(() => {
      try {
        xdo("search", "--name", "^Print$");
        return false;
      } catch {
        return true;
      }
    }, 5000);
    assert.deepEqual(await invoke_from_page(driver, "plugin:app|version"), { ok: true, value: BUILT_VERSION });
  });
});
