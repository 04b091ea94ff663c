// Real key presses to pixels: keys pressed through the X server (XTest), each timed from the press until the X
// server receives the painted pixels of the typing box (XDamage), on the exam screen (English and Hindi papers) and
// the practice screen, against the floor: a bare WebKitGTK window holding only a textarea of the typing box's font
// and size, typed the same keys at the same typed length. A first band of keys at the start of the text and a last
// band near the end of a 7,000-character paper (the box filled up to there in one edit first, on both sides).
// Targets "exam Hindi:inscript" and "exam Hindi:remington-gail" type a Hindi paper on a built-in Unicode keyboard: the
// keys are the ones that type the paper on that keyboard (Remington's are the legacy paper's own US characters;
// Inscript's are found from the paper's Unicode text), the text comes from the keyboard; the last band starts from an
// answer resumed near the paper's end (the box takes no filled-in text on that keyboard), the floor filled with the
// same text. Each band also prints the processor time per key of the screen's and the floor's processes (under load,
// a screen that spends more per key than the floor falls behind it first), split by process, and the frames and
// pixels each key paints; KEY_TIMELINE=1 adds the page thread's script and rendering time a key, PERF_DIR a perf
// record of every process per band, DAMAGE_LOG every damage rectangle (key_costs.mjs).
import { execFileSync, spawn } from "node:child_process";
import { readFileSync } from "node:fs";
import { createInterface } from "node:readline";
import { fileURLToPath } from "node:url";
import { By, until } from "selenium-webdriver";
import { launch_app } from "../../e2e/harness.mjs";
import { build_page_script } from "../../e2e/page_script.mjs";
import { button, find, go_in_page, wait_for_path } from "../../e2e/page_actions.mjs";
import { log_in_candidate, seed_candidate, sql } from "../../e2e/candidate_session.mjs";
import { enter_exam, seed_exam, TYPING_AREA, wait_for_main_menu } from "../../e2e/exam_actions.mjs";
import { summarise, with_apps } from "../driver.mjs";
import { program_family } from "../process_memory.mjs";
import { window_of } from "../program_window.mjs";
import {
  count_cpu,
  count_web_threads,
  cpu_line,
  processes_of,
  record_perf,
  TIMELINE,
  timeline_line,
  trace_damage,
  x_server_pid,
} from "./key_costs.mjs";

const KEYS = Number(process.env.KEYS ?? 150);
const INTERVAL = Number(process.env.INTERVAL ?? 100);
const ENGLISH_LENGTH = 7000;
const TARGETS = (
  process.env.TARGETS ?? "exam English,exam Hindi,exam Hindi:inscript,exam Hindi:remington-gail,practice English"
).split(",");
// The keys of the US keyboard, plain and shifted, that a Unicode keyboard reads by their physical position.
const US_CHARACTERS = new Set(
  "`1234567890-=qwertyuiop[]\\asdfghjkl;'zxcvbnm,./~!@#$%^&*()_+QWERTYUIOP{}|ASDFGHJKL:\"ZXCVBNM<>? ",
);
const PROGRAM = process.env.PROGRAM;
const bench_binary = (name) => fileURLToPath(new URL(`../../build/bench/${name}`, import.meta.url));
const load_average = () => execFileSync("uptime").toString().split("load average:")[1].trim();
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const passage_code = await build_page_script(fileURLToPath(new URL("./measure.ts", import.meta.url)));

/** The typing box's rectangle in the window, and its font. */
const BOX_LOOK = `const box = document.querySelector(arguments[0]);
  const r = box.getBoundingClientRect();
  const look = getComputedStyle(box);
  return { x: Math.round(r.left), y: Math.round(r.top), w: Math.round(r.width), h: Math.round(r.height),
    font: look.fontFamily.replaceAll('"', "'"), size: look.fontSize };`;

// Fills the box up to a length in one edit, as typed text would stand, and puts the caret at its end.
const FILL = `const [selector, text] = arguments;
  const box = document.querySelector(selector);
  box.focus();
  box.setSelectionRange(box.value.length, box.value.length);
  if (text.length > box.value.length) document.execCommand("insertText", false, text.slice(box.value.length));
  box.setSelectionRange(box.value.length, box.value.length);
  return box.value.length;`;

const key_name = (character) => (character === " " ? "space" : character === "\n" ? "Return" : character);

/** Presses each key at a steady pace through x_probe; returns the milliseconds to pixels of each (unseen as null). */
async function press_keys(window, box, keys) {
  execFileSync("xdotool", ["windowfocus", "--sync", window]);
  const probe = spawn(bench_binary("x_probe"), ["keys", window, box.x, box.y, box.w, box.h].map(String));
  const lines = createInterface({ input: probe.stdout });
  const answers = lines[Symbol.asyncIterator]();
  const exited = new Promise((resolve) => probe.once("exit", resolve));
  const samples = [];
  const start = Date.now();
  try {
    for (const [index, character] of [...keys].entries()) {
      const due = start + index * INTERVAL;
      if (due > Date.now()) await sleep(due - Date.now());
      probe.stdin.write(`${key_name(character)}\n`);
      const { value, done } = await answers.next();
      if (done) throw new Error(`x_probe ended after ${samples.length} of ${keys.length} keys`);
      samples.push(value === "unseen" ? null : Number(value));
    }
  } finally {
    probe.stdin.end();
    // A probe left waiting for a key it will not get would outlive the run.
    if (probe.exitCode === null && probe.signalCode === null && samples.length < keys.length) probe.kill();
    await exited;
  }
  return samples;
}

/** The longest built-in Hindi passage, legacy-encoded. */
async function longest_hindi_passage(driver) {
  const rows = await driver.executeAsyncScript(
    `const done = arguments[0];
     window.__KESTO_HOST__.invoke("plugin:sql|select", { db: "sqlite:typingtest.db", values: [],
       query: "SELECT content FROM practice_master WHERE language = 'Hindi' ORDER BY length(content) DESC LIMIT 1" })
       .then(done);`,
  );
  return rows[0].content;
}

/**
 * The exam on a Unicode keyboard, as a candidate with `typed` already saved (nothing for a fresh start) resumes it.
 * Each call seeds its own test and candidate.
 */
async function open_unicode_exam(driver, keyboard, content, typed, roll) {
  const candidate = await seed_exam(driver, { language: "Hindi", papers: { Hindi: content }, minutes: 600, roll });
  await sql(driver, "UPDATE test_master SET hindi_keyboard = $1 WHERE id = $2", [keyboard, candidate.test_id]);
  if (typed !== "") {
    const session = await sql(
      driver,
      "INSERT INTO exam_session (candidate_id, test_id, batch_id, start_time, end_time, remaining_seconds, status)" +
        " VALUES ($1, $2, $3, $4, NULL, 36000, 'In Progress')",
      [candidate.candidate_id, candidate.test_id, candidate.batch_id, new Date().toISOString()],
    );
    await sql(
      driver,
      "INSERT INTO exam_autosave (session_id, typed_text, cursor_position, remaining_seconds, saved_at)" +
        " VALUES ($1, $2, $3, 36000, $4)",
      [session, typed, typed.length, new Date().toISOString()],
    );
    await sql(driver, "UPDATE candidate_exam SET status = 'In Progress' WHERE id = $1", [candidate.exam_id]);
  }
  await go_in_page(driver, "/");
  await wait_for_main_menu(driver);
  await log_in_candidate(driver, candidate.roll, candidate.password);
  await enter_exam(driver, typed === "" ? "Start test" : "Resume test");
  await find(driver, TYPING_AREA, 10000);
}

async function open_screen(driver, screen, language) {
  await driver.executeScript(passage_code);
  let content;
  if (language === "Hindi") {
    const rows = await driver.executeAsyncScript(
      `const done = arguments[0];
       window.__KESTO_HOST__.invoke("plugin:sql|select", { db: "sqlite:typingtest.db", values: [],
         query: "SELECT content FROM practice_master WHERE language = 'Hindi' ORDER BY length(content) DESC LIMIT 1" })
         .then(done);`,
    );
    content = rows[0].content;
  } else content = await driver.executeScript("return window.__english_passage(arguments[0])", ENGLISH_LENGTH);
  if (screen === "exam") {
    const candidate = await seed_exam(driver, { language, papers: { [language]: content }, minutes: 600 });
    await log_in_candidate(driver, candidate.roll, candidate.password);
    await enter_exam(driver, "Start test");
    await find(driver, TYPING_AREA, 10000);
    return { content, selector: TYPING_AREA.css };
  }
  await sql(
    driver,
    "INSERT INTO practice_master (title, language, content, difficulty_level) VALUES ($1, $2, $3, $4)",
    ["Bench passage", language, content, "Hard"],
  );
  await seed_candidate(driver, { roll: "101", password: "2468", name: "Bench Typist", language });
  await log_in_candidate(driver, "101", "2468");
  await (await button(driver, "Practice")).click();
  await wait_for_path(driver, "/candidate/practice");
  await (await find(driver, { xpath: "//button[@role='combobox']" })).click();
  await (await find(driver, { xpath: "//*[@role='option'][normalize-space()='15 minutes']" })).click();
  await (
    await find(driver, { xpath: "//*[@data-slot='passage-row'][.//span[normalize-space()='Bench passage']]" })
  ).click();
  await (await button(driver, "Start practice")).click();
  const selector = "[data-slot=practice-typing-box]";
  await find(driver, { css: selector });
  return { content, selector };
}

/** Counts the keydowns (beside the modifiers) the box receives, so a band can check that every key reached it. */
const COUNT_KEYS = `const box = document.querySelector(arguments[0]);
  window.__keys_seen = 0;
  if (!box.dataset.keysCounted) {
    box.dataset.keysCounted = "1";
    box.addEventListener("keydown", (event) => {
      if (!["Shift", "Control", "Alt", "AltGraph"].includes(event.key)) window.__keys_seen++;
    });
  }`;

/** Processor milliseconds (user and system) spent so far by the program's processes, the ones gone left out. */
function cpu_ms(app) {
  let total = 0;
  for (const pid of program_family(app)) {
    try {
      // The fields after the command name; utime and stime are the 14th and 15th of the line, in 10 ms ticks.
      const fields = readFileSync(`/proc/${pid}/stat`, "utf8").split(") ")[1].split(" ");
      total += (Number(fields[11]) + Number(fields[12])) * 10;
    } catch {
      // gone
    }
  }
  return total;
}

/**
 * One band on one window: fill up to `from` (or with `filled`, when the box already holds or takes that), then press
 * KEYS keys of the text.
 */
async function band(app, selector, text, from, filled = text.slice(0, from), name = "band") {
  const window = window_of(program_family(app));
  // The screen and the floor are two windows on one display without a window manager: the one typed into goes on
  // top, or the other covers part of it and the server never receives those pixels.
  execFileSync("xdotool", ["windowraise", window]);
  await app.driver.executeScript(FILL, selector, filled);
  await app.driver.executeScript(COUNT_KEYS, selector);
  if (process.env.KEY_TIMELINE) await app.driver.executeScript(TIMELINE);
  await sleep(500);
  if (process.env.KEY_TIMELINE) await app.driver.executeScript("window.__key_timeline.reset()");
  // Read once the text stands: the practice screen lays itself out anew once typing has begun.
  const box = await app.driver.executeScript(BOX_LOOK, selector);
  const cpu_before = cpu_ms(app);
  const x_server = x_server_pid();
  const processes = [...processes_of(app), ...(x_server ? [{ pid: x_server, role: "X server" }] : [])];
  const spent = count_cpu(processes);
  const threads = count_web_threads(processes);
  const damage = trace_damage(bench_binary("x_probe"), window, (KEYS * INTERVAL) / 1000 + 30);
  const perf = record_perf(processes, name);
  const samples = await press_keys(window, box, text.slice(from, from + KEYS));
  const cpu_per_key = (cpu_ms(app) - cpu_before) / KEYS;
  const by_process = cpu_line(spent(), KEYS);
  const by_thread = cpu_line(threads(), KEYS, 0.05);
  await perf();
  const painted = await damage(KEYS);
  // Every key must have reached this window's box, or the figures are some other window's.
  await app.driver
    .wait(async () => (await app.driver.executeScript("return window.__keys_seen")) === KEYS, 30000)
    .catch(async () => {
      const seen = await app.driver.executeScript("return window.__keys_seen");
      throw new Error(`${seen} of the ${KEYS} keys reached the typing box`);
    });
  const timeline = process.env.KEY_TIMELINE
    ? timeline_line(
        await app.driver.executeScript(
          "return Object.fromEntries(Object.entries(window.__key_timeline).filter(([, value]) => typeof value !== 'function'));",
        ),
        KEYS,
      )
    : "";
  return { samples, cpu_per_key, by_process, by_thread, painted, timeline };
}

function measure_unicode(keyboard) {
  return with_apps(async (opened) => {
    const app = opened(await launch_app(PROGRAM ? { executable: PROGRAM } : {}));
    await wait_for_main_menu(app.driver);
    await app.driver.executeScript(passage_code);
    const content = await longest_hindi_passage(app.driver);
    const unicode = await app.driver.executeScript("return window.__unicode_of_legacy(arguments[0])", content);
    // The keys that type the paper on this keyboard, and the answer as it stands after those before the last band.
    let keys;
    let from;
    let resumed;
    if (keyboard === "inscript") {
      keys = await app.driver.executeScript("return window.__inscript_keys_of(arguments[0])", unicode);
      from = keys.length - KEYS - 2;
      resumed = await app.driver.executeScript("return window.__inscript_text_of(arguments[0])", keys.slice(0, from));
    } else {
      // Remington follows the legacy encoding: the paper's own characters are its keys.
      keys = [...content].filter((character) => US_CHARACTERS.has(character)).join("");
      from = keys.length - KEYS - 2;
      resumed = await app.driver.executeScript(
        "return window.__unicode_of_legacy(arguments[0])",
        content.slice(0, content.length - (keys.length - from)),
      );
    }
    await open_unicode_exam(app.driver, keyboard, content, "", "201");
    const box = await app.driver.executeScript(BOX_LOOK, TYPING_AREA.css);
    const floor = opened(
      await launch_app({
        executable: bench_binary("bare-textarea"),
        env: { FLOOR_FONT: box.font, FLOOR_SIZE: box.size },
        program_page: false,
      }),
    );
    await floor.driver.wait(until.elementLocated(By.css("textarea")), 20000);
    const result = {};
    result.first = {
      view: await band(app, TYPING_AREA.css, keys, 1, "", `${keyboard}-first-view`),
      floor: await band(floor, "textarea", keys, 1, "", `${keyboard}-first-floor`),
    };
    await open_unicode_exam(app.driver, keyboard, content, resumed, "202");
    result.last = {
      view: await band(app, TYPING_AREA.css, keys, from, "", `${keyboard}-last-view`),
      floor: await band(floor, "textarea", keys, from, resumed, `${keyboard}-last-floor`),
    };
    return { result, length: unicode.length };
  });
}

async function measure(target) {
  const [screen, language_and_keyboard] = target.split(" ");
  const [language, keyboard] = language_and_keyboard.split(":");
  if (keyboard) return measure_unicode(keyboard);
  return with_apps(async (opened) => {
    const app = opened(await launch_app(PROGRAM ? { executable: PROGRAM } : {}));
    await wait_for_main_menu(app.driver);
    const { content, selector } = await open_screen(app.driver, screen, language);
    const box = await app.driver.executeScript(BOX_LOOK, selector);
    const floor = opened(
      await launch_app({
        executable: bench_binary("bare-textarea"),
        env: { FLOOR_FONT: box.font, FLOOR_SIZE: box.size },
        program_page: false,
      }),
    );
    await floor.driver.wait(until.elementLocated(By.css("textarea")), 20000);
    const last_from = content.length - KEYS - 2;
    const result = {};
    for (const [name, from] of [
      // From the second key: the first starts the attempt, which redraws the screen around the box.
      ["first", 1],
      ["last", last_from],
    ]) {
      // Screen and floor take turns within a band, so a change in load moves both.
      result[name] = {
        view: await band(app, selector, content, from, undefined, `${screen}-${language}-${name}-view`),
        floor: await band(floor, "textarea", content, from, undefined, `${screen}-${language}-${name}-floor`),
      };
    }
    return { result, length: content.length };
  });
}

const fmt = ({ samples, cpu_per_key, by_process, by_thread, painted, timeline }) => {
  const seen = samples.filter((x) => x !== null);
  const s = summarise(seen);
  return {
    median: s.median,
    p95: s.p95,
    unseen: samples.length - seen.length,
    cpu: cpu_per_key,
    by_process,
    by_thread,
    painted,
    timeline,
  };
};
const painted_text = ({ frames_per_key, pixels_per_key }) =>
  `${frames_per_key.toFixed(2)} frames, ${(pixels_per_key / 1000).toFixed(0)}k px a key`;
console.log(
  `Real keys to pixels (XTest press to XDamage on the typing box), ${KEYS} keys per band every ${INTERVAL} ms; ` +
    "floor = bare WebKitGTK window with only a textarea of the same font and size.\n" +
    "Goal: median <= 1.5x, p95 <= 2x, last band's median <= 1.2x the first's." +
    (PROGRAM ? `\nprogram: ${PROGRAM}` : ""),
);
for (const target of TARGETS) {
  const { result, length } = await measure(target);
  const line = (name) => {
    const view = fmt(result[name].view);
    const floor = fmt(result[name].floor);
    return {
      view,
      floor,
      text: `${view.median.toFixed(1)}/${view.p95.toFixed(1)} ms vs floor ${floor.median.toFixed(1)}/${floor.p95.toFixed(1)} ms = ${(view.median / floor.median).toFixed(2)}x/${(view.p95 / floor.p95).toFixed(2)}x (unseen ${view.unseen}/${floor.unseen}); cpu ${view.cpu.toFixed(0)} vs ${floor.cpu.toFixed(0)} ms/key = ${(view.cpu / floor.cpu).toFixed(2)}x`,
    };
  };
  const first = line("first");
  const last = line("last");
  console.log(`  ${target} (${length} characters), median/p95:`);
  console.log(`    first ${KEYS}: ${first.text}`);
  console.log(`    last ${KEYS}:  ${last.text}`);
  for (const [name, band_line] of [
    ["first", first],
    ["last", last],
  ]) {
    console.log(
      `      ${name}: cpu ms/key by process: screen ${band_line.view.by_process}; floor ${band_line.floor.by_process}`,
    );
    console.log(
      `      ${name}: cpu ms/key by web thread: screen ${band_line.view.by_thread}; floor ${band_line.floor.by_thread}`,
    );
    console.log(
      `      ${name}: painted: screen ${painted_text(band_line.view.painted)}; floor ${painted_text(band_line.floor.painted)}`,
    );
    if (band_line.view.timeline) {
      console.log(`      ${name}: page thread: screen ${band_line.view.timeline}`);
      console.log(`      ${name}: page thread: floor ${band_line.floor.timeline}`);
    }
  }
  console.log(
    `    last / first (screen medians): ${(last.view.median / first.view.median).toFixed(2)}x; load ${load_average()}`,
  );
}
