// What a script's insertion through the editor costs in a bare WebKitGTK textarea, and whether setting the selection
// before each one (which closes the editor's open typing step) adds to it: rounds of one-letter insertions, each
// way in turn, the mean of each. Run with e2e/with_xvfb.sh node.
import { fileURLToPath } from "node:url";
import { By, until } from "selenium-webdriver";
import { launch_app } from "../../e2e/harness.mjs";
import { log_in_candidate, sql } from "../../e2e/candidate_session.mjs";
import { enter_exam, seed_exam, TYPING_AREA, wait_for_main_menu } from "../../e2e/exam_actions.mjs";
import { find } from "../../e2e/page_actions.mjs";
import { with_apps } from "../driver.mjs";
import { load_average } from "./key_costs.mjs";

const ROUNDS = Number(process.env.ROUNDS ?? 300);
const floor_binary = fileURLToPath(new URL("../../build/bench/bare-textarea", import.meta.url));

const PROBE = `const [rounds, letter, selector] = arguments;
  let box = document.querySelector(selector);
  if (box) {
  } else if (selector === ".probe-box") {
    // A plain box of our own in the program's page: the page's size and listeners, none of the typing box's.
    box = document.createElement("textarea");
    box.className = "probe-box";
    box.style.cssText = "position: fixed; left: 0; top: 0; width: 600px; height: 100px; font-size: 24px";
    document.body.append(box);
  } else if (selector === ".probe-styled-box") {
    const own = document.querySelector("textarea");
    box = document.createElement("textarea");
    box.className = own.className + " probe-styled-box";
    box.style.cssText = own.style.cssText;
    own.parentElement.append(box);
  }
  box.focus();
  const ways = {
    "insert only": () => document.execCommand("insertText", false, letter),
    "select, then insert": () => {
      box.setSelectionRange(box.value.length, box.value.length);
      document.execCommand("insertText", false, letter);
    },
    "insert, then delete": () => {
      document.execCommand("insertText", false, letter);
      document.execCommand("delete");
    },
  };
  const out = {};
  for (const name of Object.keys(ways)) out[name] = 0;
  for (let block = 0; block < 6; block++) {
    for (const [name, way] of Object.entries(ways)) {
      box.value = "";
      box.setSelectionRange(0, 0);
      box.scrollHeight;
      const start = performance.now();
      for (let i = 0; i < rounds / 6; i++) {
        way();
        // The frame's layout, which a typed key pays too.
        box.scrollHeight;
      }
      out[name] += (performance.now() - start) / rounds;
    }
  }
  return out;`;

/** The page's own Inscript box, typed by synthetic keydowns the keyboard turns into editor insertions. */
const KEYDOWNS = `const [rounds] = arguments;
  const box = document.querySelector(${JSON.stringify(TYPING_AREA.css)});
  box.focus();
  const insert = Document.prototype.execCommand;
  let inside = 0;
  // The insertion's steps, by the events it sends: up to "beforeinput", from there to "input", and after.
  const steps = { "to beforeinput": 0, "beforeinput's listeners": 0, "from them to input": 0, "input to the end": 0 };
  let at = { start: 0, before: 0, listened: 0, input: 0 };
  const mark = (name) => () => { at[name] = performance.now(); };
  window.addEventListener("beforeinput", mark("before"), true);
  window.addEventListener("beforeinput", mark("listened"));
  window.addEventListener("input", mark("input"), true);
  document.execCommand = function (...args) {
    const start = performance.now();
    at = { start, before: start, listened: start, input: start };
    try { return insert.apply(this, args); } finally {
      const end = performance.now();
      inside += end - start;
      steps["to beforeinput"] += at.before - start;
      steps["beforeinput's listeners"] += at.listened - at.before;
      steps["from them to input"] += at.input - at.listened;
      steps["input to the end"] += end - at.input;
    }
  };
  const start = performance.now();
  for (let i = 0; i < rounds; i++) {
    box.dispatchEvent(new KeyboardEvent("keydown", { code: "KeyK", key: "k", bubbles: true, cancelable: true }));
    box.scrollHeight;
  }
  const whole = (performance.now() - start) / rounds;
  delete document.execCommand;
  const of_steps = Object.fromEntries(Object.entries(steps).map(([name, ms]) => ["  " + name, ms / rounds]));
  return { "keydown whole": whole, "of it, the editor's insertion": inside / rounds, ...of_steps, length: box.value.length };`;

await with_apps(async (opened) => {
  if (process.env.PAGE) {
    const app = opened(await launch_app(process.env.PROGRAM ? { executable: process.env.PROGRAM } : {}));
    const { driver } = app;
    await wait_for_main_menu(driver);
    const paper = "भारत एक विशाल देश है। ".repeat(300);
    const candidate = await seed_exam(driver, { language: "Hindi", papers: { Hindi: paper }, minutes: 600 });
    await sql(driver, "UPDATE test_master SET hindi_keyboard = 'inscript' WHERE id = $1", [candidate.test_id]);
    await log_in_candidate(driver, candidate.roll, candidate.password);
    await enter_exam(driver, "Start test");
    await find(driver, TYPING_AREA, 10000);
    for (let round = 0; round < 2; round++) {
      const own = await driver.executeScript(KEYDOWNS, ROUNDS);
      const plain = await driver.executeScript(PROBE, ROUNDS, "क", ".probe-box");
      const styled = Object.fromEntries(
        Object.entries(await driver.executeScript(PROBE, ROUNDS, "क", ".probe-styled-box")).map(([name, ms]) => [
          `styled as the typing box, ${name}`,
          ms,
        ]),
      );
      console.log(`Program's Inscript exam page, round ${round + 1}, mean ms, ${ROUNDS} each; load ${load_average()}`);
      for (const [name, ms] of Object.entries({ ...own, ...plain, ...styled }))
        console.log(`  ${name}: ${name === "length" ? ms : ms.toFixed(3)}`);
      await driver.executeScript(`document.querySelector(arguments[0]).focus()`, TYPING_AREA.css);
    }
    return;
  }
  for (const [language, font, letter] of [
    ["English", "monospace", "a"],
    ["Hindi", "'Noto Sans Devanagari'", "क"],
  ]) {
    const floor = opened(
      await launch_app({
        executable: floor_binary,
        env: { FLOOR_FONT: font, FLOOR_SIZE: "24px" },
        program_page: false,
      }),
    );
    await floor.driver.wait(until.elementLocated(By.css("textarea")), 20000);
    const result = await floor.driver.executeScript(PROBE, ROUNDS, letter, "textarea");
    console.log(
      `${language}, bare textarea, mean ms an insertion and the layout after it, ${ROUNDS} each; load ${load_average()}`,
    );
    for (const [name, ms] of Object.entries(result)) console.log(`  ${name}: ${ms.toFixed(3)}`);
  }
});
