// What a key's events cost the page's script before the editor does anything: keydown, keypress, input and keyup
// dispatched at the exam's typing box (a 7,000-character paper, PREFILL characters typed), in the real web view,
// against the same events at a bare textarea outside the page's React root, and at the typing box with its
// propagation stopped at the box (what the listeners above it, React's root among them, add). Untrusted events insert
// nothing, so this is the listeners' time alone. Rounds take turns; prints microseconds a key (the four events).
// Run with e2e/with_xvfb.sh node bench/keystroke/dispatch_probe.mjs; PROGRAM picks another build.
import { exam_on_paper, fill_box, launch_program } from "../memory-exam/exam_on_paper.mjs";
import { load_average } from "./key_costs.mjs";

const KEYS = Number(process.env.KEYS ?? 2000);
const ROUNDS = Number(process.env.ROUNDS ?? 5);
const PREFILL = Number(process.env.PREFILL ?? 3000);

const MEASURE = `
  const [where, keys] = arguments;
  const typing = document.querySelector("textarea[aria-label='Typing area']");
  let box = typing;
  let stop = null;
  if (where === "bare") {
    box = window.__bare_box ??= document.body.appendChild(document.createElement("textarea"));
  } else if (where === "stopped at the box") {
    stop = (event) => event.stopPropagation();
    for (const type of ["keydown", "keypress", "input", "keyup"]) box.addEventListener(type, stop);
  }
  const options = { key: "e", code: "KeyE", bubbles: true, cancelable: true, composed: true };
  const start = performance.now();
  for (let i = 0; i < keys; i++) {
    box.dispatchEvent(new KeyboardEvent("keydown", options));
    box.dispatchEvent(new KeyboardEvent("keypress", { ...options, charCode: 101 }));
    box.dispatchEvent(new InputEvent("input", { data: "e", inputType: "insertText", bubbles: true }));
    box.dispatchEvent(new KeyboardEvent("keyup", options));
  }
  const spent = performance.now() - start;
  if (stop) for (const type of ["keydown", "keypress", "input", "keyup"]) box.removeEventListener(type, stop);
  typing.focus();
  return (spent * 1000) / keys;`;

const app = await launch_program();
try {
  const { driver } = app;
  const { paper } = await exam_on_paper(driver);
  await fill_box(driver, paper.slice(0, PREFILL));
  const sides = ["the typing box", "stopped at the box", "bare"];
  // Warm the engine's compilers on every side first.
  for (const side of sides) await driver.executeScript(MEASURE, side, KEYS);
  const times = Object.fromEntries(sides.map((side) => [side, []]));
  for (let round = 0; round < ROUNDS; round++) {
    for (const side of round % 2 ? [...sides].reverse() : sides)
      times[side].push(await driver.executeScript(MEASURE, side, KEYS));
  }
  const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];
  console.log(
    `Script of a key's four events (keydown, keypress, input, keyup), microseconds a key, median of ${ROUNDS} rounds of ${KEYS}; load ${load_average()}`,
  );
  for (const side of sides)
    console.log(`  ${side}: ${median(times[side]).toFixed(1)} (${times[side].map((t) => t.toFixed(0)).join(", ")})`);
} finally {
  await app.close();
}
