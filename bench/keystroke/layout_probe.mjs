// What the engine does when one letter of the passage changes, on the exam screen with a long answer typed: the time
// of the first box read after each kind of change (a colour, a mark with a line, the caret bar moved), so a change
// that makes the engine lay out the whole passage shows against one that does not. Run with e2e/with_xvfb.sh node.
import { with_apps } from "../driver.mjs";
import { exam_on_paper, launch_program } from "../memory-exam/exam_on_paper.mjs";
import { load_average } from "./key_costs.mjs";
import { WORD_PAPER } from "./word_paper.mjs";

const TYPED = Number(process.env.TYPED ?? 3000);
const ROUNDS = Number(process.env.ROUNDS ?? 200);

const PROBE = `const [rounds] = arguments;
  const text = document.querySelector(".passage-window > div");
  const view = document.querySelector(".passage-window");
  const bar = document.querySelector(".passage-caret");
  const caret = text.querySelector("[data-caret]");
  const word = caret.closest("[data-word-index]");
  const letter = word.children[word.children.length - 1];
  const original = letter.className;
  const changes = {
    "nothing": () => {},
    "colour": (i) => { letter.className = i % 2 ? "text-green-600" : "text-slate-400"; },
    "colour and background": (i) => { letter.className = i % 2 ? "text-red-600 bg-red-50" : "text-slate-400"; },
    "underline": (i) => { letter.className = i % 2 ? "text-slate-700 bg-blue-50 underline" : "text-green-600"; },
    "data-caret moved": (i) => { letter.toggleAttribute("data-caret", i % 2 === 1); },
    "caret bar moved": (i) => { bar.style.left = (i % 2 ? 10 : 30) + "px"; },
    "box read twice": () => { view.getBoundingClientRect(); bar.style.width = (Math.random() * 10 + 10) + "px"; },
  };
  const out = {};
  const area = document.querySelector("textarea");
  const timed = (name, work) => {
    const start = performance.now();
    for (let i = 0; i < rounds; i++) work(i);
    out[name] = (performance.now() - start) / rounds;
  };
  let keep = 0;
  timed("read: typing box's value", () => { keep += area.value.length; });
  timed("read: caret word by its index", () => { keep += text.querySelector('[data-word-index="' + word.dataset.wordIndex + '"]') ? 1 : 0; });
  timed("read: caret letter by its mark", () => { keep += text.querySelector("[data-caret]") ? 1 : 0; });
  const run = (suffix) => {
  for (const [name, change] of Object.entries(changes)) {
    const times = [];
    for (let i = 0; i < rounds; i++) {
      letter.getBoundingClientRect();
      change(i);
      const start = performance.now();
      letter.getBoundingClientRect();
      view.scrollHeight;
      times.push(performance.now() - start);
    }
    letter.className = original;
    // The clock's resolution is coarse: the mean of many reads.
    out[name + suffix] = times.reduce((a, b) => a + b, 0) / times.length;
  }
  out["elements" + suffix] = text.getElementsByTagName("*").length;
  };
  run("");
  // The same with the passage cut down to the words near the caret: what grows with the passage's size.
  const at = Number(word.dataset.wordIndex);
  for (const other of [...text.querySelectorAll("[data-word-index]")]) {
    if (Math.abs(Number(other.dataset.wordIndex) - at) > 40) other.remove();
  }
  letter.getBoundingClientRect();
  run(", passage cut to 80 words");
  return out;`;

await with_apps(async (opened) => {
  const { driver } = opened(await launch_program());
  const { paper: content, area: box } = await exam_on_paper(driver, { minutes: 600, writer: WORD_PAPER });
  await box.sendKeys(content.slice(0, TYPED) + content[TYPED].replace(" ", "x"));
  await driver.wait(() => driver.executeScript("return !!document.querySelector('[data-caret]')"), 10000);
  const result = await driver.executeScript(PROBE, ROUNDS);
  console.log(
    `One passage letter changed, then a box read (mean ms of ${ROUNDS}), typed ${TYPED}; load ${load_average()}`,
  );
  for (const [name, ms] of Object.entries(result))
    console.log(`  ${name}: ${typeof ms === "number" && !name.startsWith("elements") ? ms.toFixed(3) : ms}`);
});
