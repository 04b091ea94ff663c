// Which page operation keeps native memory in the web process: on the exam screen, with part of the paper typed, each
// operation the passage does per key is repeated OPS times (a batch a frame, so the window paints as it goes) and
// the web process's written memory is read before and after. Each operation has a twin that does the same script
// work without the suspected effect, so the script heap's own garbage cancels out in the difference.
import { execFileSync } from "node:child_process";
import { descendants, memory_mb, process_name } from "../process_memory.mjs";
import { exam_on_paper, fill_box, launch_program } from "./exam_on_paper.mjs";
import { PASSAGE_SCOPE } from "./passage_scope.mjs";

const OPS = Number(process.env.OPS ?? 20000);
const PER_FRAME = Number(process.env.PER_FRAME ?? 40);
const ROUNDS = Number(process.env.ROUNDS ?? 2);
const load_average = () => execFileSync("uptime").toString().split("load average:")[1].trim();

// Each body runs with `i` (the op's number), `text` (the passage's text element), `words` (its word elements),
// `view` (its scrolling window) and `bar` (the caret bar) in scope.
const OPERATIONS = {
  "select by a new selector": `text.querySelector('[data-word-index="' + (i % 1100) + '"]');`,
  "select by one selector": `text.querySelector('[data-word-index="' + (i % 1) + '"]');`,
  "caret bar moved, box read": `bar.style.left = (i % 997) / 7 + "px"; bar.style.top = (i % 13) * 3.5 + "px";
     words[i % 900].getBoundingClientRect();`,
  "box read only": `words[i % 900].getBoundingClientRect(); String((i % 997) / 7) + "px";`,
  "letter recoloured": `const span = words[i % 900].firstElementChild;
     span.className = span.className.includes("text-red-600") ? "text-green-600" : "text-red-600 bg-red-50";`,
  "letter class read": `const span = words[i % 900].firstElementChild; span.className.includes("x");`,
  "window scrolled": `view.scrollTop = (i % 2) * 40 + (i % 7);`,
  "scroll read": `view.scrollTop + (i % 7);`,
};

function web_written(app) {
  const pids = app.program_pids().flatMap((pid) => [pid, ...descendants(pid)]);
  return pids
    .filter((pid) => process_name(pid) === "WebKitWebProces")
    .reduce((sum, pid) => sum + memory_mb(pid).written, 0);
}

const app = await launch_program();
try {
  const { driver } = app;
  const { paper } = await exam_on_paper(driver);
  await fill_box(driver, paper.slice(0, 2000));
  await driver.manage().setTimeouts({ script: 600000 });
  const run = (body) =>
    driver.executeAsyncScript(
      `const [ops, per_frame, done] = arguments;
       ${PASSAGE_SCOPE}
       let i = 0;
       const batch = () => {
         for (let k = 0; k < per_frame && i < ops; k++, i++) { ${body} }
         if (i < ops) requestAnimationFrame(batch); else done();
       };
       requestAnimationFrame(batch);`,
      OPS,
      PER_FRAME,
    );
  console.log(
    `Web process written memory over ${OPS} operations (${PER_FRAME} a frame), ${ROUNDS} rounds; load ${load_average()}`,
  );
  for (let round = 1; round <= ROUNDS; round++) {
    for (const [name, body] of Object.entries(OPERATIONS)) {
      const before = web_written(app);
      const started = Date.now();
      await run(body);
      const after = web_written(app);
      console.log(
        `  round ${round} ${name.padEnd(26)} ${(after - before).toFixed(2).padStart(6)} MB ` +
          `(${(((after - before) * 1024 * 1024) / OPS).toFixed(0)} B an operation), ${((Date.now() - started) / 1000).toFixed(1)} s`,
      );
    }
  }
  console.log(`load ${load_average()}`);
} finally {
  await app.close();
}
