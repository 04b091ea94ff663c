// The reports screen with 100 and with 10,000 stored exam results (and 500 practice attempts), in the real program:
// - from opening the results tab to the table drawn with its rows (median);
// - from a keystroke in the search field to the frame that shows the filtered table (median, p95).
// Sizes alternate run by run on fresh data folders, so a change in machine load moves both; 100 is the baseline.
import { join } from "node:path";
import { launch_app, wait_for_text } from "../../e2e/harness.mjs";
import { go_in_page, sign_in_admin } from "../../e2e/page_actions.mjs";
import { summarise } from "../driver.mjs";
import { seed_reports } from "./seed.mjs";

const SIZES = [100, 10000];
const ROUNDS = Number(process.env.ROUNDS ?? 2);
const OPENS = Number(process.env.OPENS ?? 8);
const TYPED_CHARS = Number(process.env.TYPED_CHARS ?? 2500);
// Typed then deleted again, a key at a time: names, places and rolls that keep some rows and drop others.
const QUERIES = ["ravi", "jaipur", "sharma", "0 1", "kota", "asha v", "999", "udaipur"];

// Shared by the two measurements: resolves after the frame being rendered has been painted.
const PAINT_HELPERS = `
  const channel = new MessageChannel();
  let rendered = null;
  channel.port1.onmessage = () => rendered(performance.now());
  const after_rendering = () => new Promise((resolve) => { rendered = resolve; channel.port2.postMessage(null); });
  const next_frame = () => new Promise((resolve) => requestAnimationFrame(resolve));
  const drawn = () => {
    const cell = document.querySelector("tbody tr td");
    return cell !== null && /^\\d+$/.test(cell.textContent);
  };`;

const OPEN_TAB = `const done = arguments[0];
  ${PAINT_HELPERS}
  const start = performance.now();
  const observer = new MutationObserver(() => {
    if (!drawn()) return;
    observer.disconnect();
    requestAnimationFrame(() => after_rendering().then((painted) => done(painted - start)));
  });
  observer.observe(document.body, { childList: true, subtree: true, characterData: true });
  history.pushState(null, "", "/reports");
  dispatchEvent(new PopStateEvent("popstate"));`;

// With a field id, types into that field; without, into a bare input added to the page outside React: the floor.
const SEARCH_KEYS = `const [queries, field_id, done] = arguments;
  ${PAINT_HELPERS}
  (async () => {
    let box = document.getElementById(field_id);
    if (!box) {
      box = document.createElement("input");
      box.style.cssText = "position: fixed; top: 4px; right: 4px; width: 12rem";
      document.body.append(box);
    }
    box.focus();
    const samples = [];
    const script = [];
    const key = async (act) => {
      await next_frame();
      const start = performance.now();
      act();
      await Promise.resolve();
      script.push(performance.now() - start);
      if (window.__layout_probe) {
        const before = performance.now();
        void document.body.offsetHeight;
        window.__layout_probe.push(performance.now() - before);
      }
      samples.push((await after_rendering()) - start);
    };
    for (const query of queries) {
      for (const character of query) await key(() => document.execCommand("insertText", false, character));
      for (let i = 0; i < query.length; i++) await key(() => document.execCommand("delete"));
      if (box.value !== "") throw new Error("search field not emptied: " + box.value);
    }
    if (!field_id) box.remove();
    return { samples, script };
  })().then(done, (error) => done(String(error)));`;

async function measure(size) {
  const app = await launch_app();
  try {
    const { driver } = app;
    await driver.manage().setTimeouts({ script: 120000 });
    await wait_for_text(driver, "Typing test and practice");
    seed_reports(join(app.data_folder, "typingtest.db"), {
      tests: 10,
      results: size,
      practice: 500,
      assigned_extra: 20,
      typed_chars: TYPED_CHARS,
    });
    await sign_in_admin(driver);
    const opens = [];
    for (let i = 0; i < OPENS; i++) {
      await go_in_page(driver, "/");
      await wait_for_text(driver, "Typing test and practice");
      opens.push(await driver.executeAsyncScript(OPEN_TAB));
    }
    const rows = await driver.executeScript(
      "return document.querySelector('[data-slot=summary-tile] div').textContent",
    );
    if (rows !== String(size)) throw new Error(`the tiles count ${rows} results, not ${size}`);
    const floor = await driver.executeAsyncScript(SEARCH_KEYS, QUERIES, null);
    const keys = await driver.executeAsyncScript(SEARCH_KEYS, QUERIES, "results-search");
    if (typeof keys === "string") throw new Error(keys);
    return { opens, keys: keys.samples, script: keys.script, floor: floor.samples };
  } finally {
    await app.close();
  }
}

const samples = Object.fromEntries(SIZES.map((size) => [size, { opens: [], keys: [], script: [], floor: [] }]));
for (let round = 0; round < ROUNDS; round++)
  for (const size of SIZES) {
    const { opens, keys, script, floor } = await measure(size);
    // The first open of each run also warms the page's code paths; it is left out.
    samples[size].opens.push(...opens.slice(1));
    samples[size].keys.push(...keys);
    samples[size].script.push(...script);
    samples[size].floor.push(...floor);
  }

const ms = (x) => `${x.toFixed(1)} ms`.padStart(9);
const [base, large] = SIZES.map((size) => ({
  open: summarise(samples[size].opens),
  key: summarise(samples[size].keys),
  script: summarise(samples[size].script),
  floor: summarise(samples[size].floor),
}));
console.log(
  `Reports, exam results tab (${ROUNDS} runs per size, typed texts of ${TYPED_CHARS} characters, 500 practice rows):`,
);
for (const [size, figures] of [
  [SIZES[0], base],
  [SIZES[1], large],
])
  console.log(
    `  ${String(size).padStart(6)} results: open to drawn table median ${ms(figures.open.median)} (n=${figures.open.n})` +
      `   search keystroke to paint median ${ms(figures.key.median)} p95 ${ms(figures.key.p95)} (n=${figures.key.n})` +
      `\n          of which script median ${ms(figures.script.median)} p95 ${ms(figures.script.p95)}` +
      `; floor (a bare input on the same page) median ${ms(figures.floor.median)} p95 ${ms(figures.floor.p95)}`,
  );
const ratio = (a, b) => `${(a / b).toFixed(2)}x`;
console.log(
  `  ratio 10,000 / 100: open ${ratio(large.open.median, base.open.median)}` +
    `   search p95 ${ratio(large.key.p95, base.key.p95)} (median ${ratio(large.key.median, base.key.median)})` +
    "   goal: each at most 2x",
);
