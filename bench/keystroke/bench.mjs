// Keystroke to painted frame in the real program's practice and exam screens, against a bare textarea timed in
// the same window block by block: compositing off and on, the longest built-in Hindi passage and a 7,000-character
// English one, a typist's pace and a burst, the first and the last thousand characters.
import { execFileSync } from "node:child_process";
import { fileURLToPath } from "node:url";
import { launch_app, invoke_from_page, wait_for_text } from "../../e2e/harness.mjs";
import { button, find, wait_for_path } from "../../e2e/page_actions.mjs";
import { build_page_script } from "../../e2e/page_script.mjs";
import { log_in_candidate, seed_candidate, sql } from "../../e2e/candidate_session.mjs";
import { enter_exam, seed_exam, TYPING_AREA, typing_area, wait_for_main_menu } from "../../e2e/exam_actions.mjs";
import { summarise } from "../driver.mjs";

const ENGLISH_LENGTH = 7000;
const PACES = [
  { name: "10 keys/s", interval: 100, keys: Number(process.env.REAL_KEYS ?? 80) },
  { name: "burst", interval: Number(process.env.BURST_MS ?? 30), keys: Number(process.env.BURST_KEYS ?? 160) },
];
const BLOCK = Number(process.env.BLOCK ?? 20);
const MODES = (process.env.MODES ?? "off,on").split(",");
const SCREENS = (process.env.SCREENS ?? "practice,exam").split(",");
const PASSAGES = (process.env.PASSAGES ?? "Hindi,English").split(",");
const PRACTICE_BOX = "[data-slot=practice-typing-box]";

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const code = await build_page_script(fileURLToPath(new URL("./measure.ts", import.meta.url)));
const load = () => execFileSync("cat", ["/proc/loadavg"]).toString().split(" ").slice(0, 3).join(" ");

async function longest_hindi(driver) {
  const rows = await invoke_from_page(driver, "plugin:sql|select", {
    db: "sqlite:typingtest.db",
    query: "SELECT title, content FROM practice_master WHERE language = 'Hindi' ORDER BY length(content) DESC LIMIT 1",
    values: [],
  });
  return rows.value[0];
}

async function open_practice(driver, language, title, content) {
  await seed_candidate(driver, { roll: "101", password: "2468", name: "Bench Typist", language });
  await log_in_candidate(driver, "101", "2468");
  await (await button(driver, "Practice")).click();
  await wait_for_path(driver, "/candidate/practice");
  // A limit, so the countdown runs and is drawn every second.
  await (await find(driver, { xpath: "//button[@role='combobox']" })).click();
  await (await find(driver, { xpath: "//*[@role='option'][normalize-space()='15 minutes']" })).click();
  await (await find(driver, { xpath: `//*[@data-slot='passage-row'][.//span[normalize-space()='${title}']]` })).click();
  await wait_for_text(driver, `Selected: ${title} (${content.length} characters)`);
  await (await button(driver, "Start practice")).click();
  await find(driver, { css: PRACTICE_BOX });
  return PRACTICE_BOX;
}

async function open_exam(driver, language, content) {
  // Long enough that the countdown never ends the attempt during the run.
  const candidate = await seed_exam(driver, { language, papers: { [language]: content }, minutes: 600 });
  await log_in_candidate(driver, candidate.roll, candidate.password);
  await enter_exam(driver, "Start test");
  await typing_area(driver);
  return TYPING_AREA.css;
}

/** One program run: one screen, one passage, one compositing mode. Returns the cells and the load average. */
async function measure(mode, screen, language) {
  const app = await launch_app({ env: { WEBKIT_DISABLE_COMPOSITING_MODE: mode === "off" ? "1" : "0" } });
  try {
    const { driver } = app;
    await wait_for_main_menu(driver);
    await driver.executeScript(code);
    let title = "Bench English";
    let content;
    if (language === "Hindi") ({ title, content } = await longest_hindi(driver));
    else {
      content = await driver.executeScript("return window.__english_passage(arguments[0])", ENGLISH_LENGTH);
      if (screen === "practice")
        await sql(
          driver,
          "INSERT INTO practice_master (title, language, content, difficulty_level) VALUES ($1, $2, $3, $4)",
          [title, "English", content, "Hard"],
        );
    }
    const box =
      screen === "practice"
        ? await open_practice(driver, language, title, content)
        : await open_exam(driver, language, content);
    await sleep(500);
    // The keystroke that would finish the attempt is left out.
    const bands = [
      { name: "first 1000", end: PACES.reduce((sum, pace) => sum + pace.keys, 0) },
      { name: "last 1000", end: content.length - 1 },
    ];
    const load_before = load();
    await driver.executeScript(
      "window.__keystroke_bench.start(arguments[0], arguments[1], arguments[2], arguments[3], arguments[4])",
      content,
      box,
      bands,
      PACES,
      BLOCK,
    );
    let state;
    do {
      await sleep(1000);
      state = await driver.executeScript(
        "return { status: window.__keystroke_bench.status, error: window.__keystroke_bench.error }",
      );
    } while (state.status === "running");
    if (state.status !== "done") throw new Error(`bench failed: ${state.error}`);
    const cells = await driver.executeScript("return window.__keystroke_bench.cells");
    return { cells, length: content.length, load: `${load_before} → ${load()}` };
  } finally {
    await app.close();
  }
}

const ms = (x) => x.toFixed(0).padStart(3);
const ratio = (a, b) => `${(a / b).toFixed(2)}x`;
const pair = (x) => `${ms(x.median)} /${ms(x.p95)}`;

console.log("Keystroke to painted frame (key due → end of the first painted frame showing it), ms median / p95;");
console.log(`floor = bare textarea over the typing box, timed in the same run in blocks of ${BLOCK} keys.`);
console.log(
  `Paces: ${PACES.map((pace) => `${pace.name} (every ${pace.interval} ms, ${pace.keys} keys per band)`).join(", ")}.`,
);
console.log(
  "Goal: median ≤ 1.50x, p95 ≤ 2.00x the floor; flat: the last thousand's median ratio within 1.2x of the first's.\n",
);
const header =
  "mode  screen    passage          pace       | floor    screen   ratio        | first 1000: screen ratio   " +
  "| last 1000: screen ratio    | script screen/floor, first; last | late unseen | verdict";
console.log(header);
const verdicts = [];
for (const mode of MODES) {
  for (const screen of SCREENS) {
    for (const language of PASSAGES) {
      const { cells, length, load: load_average } = await measure(mode, screen, language);
      for (const pace of PACES) {
        const first = cells["first 1000"][pace.name];
        const last = cells["last 1000"][pace.name];
        const all = (phase) => summarise([...first.samples[phase], ...last.samples[phase]]);
        const floor = all("floor");
        const view = all("view");
        const band = (cell) => {
          const f = summarise(cell.samples.floor);
          const v = summarise(cell.samples.view);
          return { ratio: v.median / f.median, text: `${pair(v)} ${ratio(v.median, f.median)}/${ratio(v.p95, f.p95)}` };
        };
        const script = (cell) =>
          ["view", "floor"].map((phase) => (cell.script[phase] / cell.samples[phase].length).toFixed(1)).join("/");
        const b1 = band(first);
        const b2 = band(last);
        // Flatness by ratio, as the machine's load can change between the bands; a fifth allowed for noise.
        const meets =
          view.median <= 1.5 * floor.median && view.p95 <= 2 * floor.p95 && b2.ratio <= 1.2 * Math.max(1, b1.ratio);
        verdicts.push(meets);
        console.log(
          [
            mode.padEnd(5),
            screen.padEnd(9),
            `${language} ${length}`.padEnd(16),
            pace.name.padEnd(10),
            "|",
            pair(floor),
            "",
            pair(view),
            "",
            `${ratio(view.median, floor.median)}/${ratio(view.p95, floor.p95)}`,
            "|",
            b1.text.padEnd(26),
            "|",
            b2.text.padEnd(26),
            "|",
            `${script(first)}; ${script(last)} ms`.padEnd(32),
            "|",
            String(first.late_frames + last.late_frames).padStart(4),
            String(first.unseen + last.unseen).padStart(6),
            "|",
            meets ? "meets" : "MISSES",
          ].join(" "),
        );
      }
      console.log(`      (load average ${load_average})`);
    }
  }
}
console.log(`\n${verdicts.filter(Boolean).length} of ${verdicts.length} rows meet the goal.`);
console.log(
  "late = frames painted after a key that did not show it yet; unseen = keys never shown within four frames.",
);
