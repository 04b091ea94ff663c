// Whether a text box's undo history is what WebKit keeps per typed key: two bare text-box windows (the bench's floor)
// are typed the same OPS characters through the editor (one insertion a character, a batch a frame, as keys
// coalesce into one typing step); one of them has its undo history dropped every DROP_EVERY characters by writing
// its value. Each web process's written memory is read before and after. First it checks which value writes drop the
// history at all: after each, the editor's undo must leave the text as it is.
import { execFileSync } from "node:child_process";
import { fileURLToPath } from "node:url";
import { By, until } from "selenium-webdriver";
import { launch_app } from "../../e2e/harness.mjs";
import { descendants, memory_mb, process_name } from "../process_memory.mjs";

const OPS = Number(process.env.OPS ?? 20000);
const PER_FRAME = Number(process.env.PER_FRAME ?? 20);
const DROP_EVERY = Number(process.env.DROP_EVERY ?? 200);
const ROUNDS = Number(process.env.ROUNDS ?? 2);
const load_average = () => execFileSync("uptime").toString().split("load average:")[1].trim();
const floor_binary = fileURLToPath(new URL("../../build/bench/textarea-window", import.meta.url));
const BOX = "textarea[aria-label='Typing area']";

// Each write runs with `box` in scope and leaves the text as it was.
const WRITES = {
  "the same value": `box.value = box.value;`,
  "a changed value, then the text back": `const text = box.value; box.value = text + " "; box.value = text;`,
  "setRangeText of the last character": `const n = box.value.length; box.setRangeText(box.value.slice(n - 1), n - 1, n);`,
  "defaultValue (no write)": `box.defaultValue;`,
};

function web_written(app) {
  return app
    .program_pids()
    .flatMap((pid) => [pid, ...descendants(pid)])
    .filter((pid) => process_name(pid) === "WebKitWebProces")
    .reduce((sum, pid) => sum + memory_mb(pid).written, 0);
}

const open_box = async () => {
  const app = await launch_app({ executable: floor_binary, program_page: false });
  await app.driver.wait(until.elementLocated(By.css(BOX)), 20000);
  await app.driver.manage().setTimeouts({ script: 600000 });
  return app;
};

const keeps = await open_box();
const drops = await open_box();
try {
  console.log(`Which writes drop the undo history (typed "abc def", the write, then undo); load ${load_average()}`);
  for (const [name, write] of Object.entries(WRITES)) {
    const after_undo = await keeps.driver.executeScript(
      `const box = document.querySelector("${BOX}");
       box.value = ""; box.focus();
       for (const c of "abc def") document.execCommand("insertText", false, c);
       ${write}
       document.execCommand("undo");
       return box.value;`,
    );
    console.log(`  ${name.padEnd(38)} undo leaves ${JSON.stringify(after_undo)}`);
  }

  const type = (app, drop_every) =>
    app.driver.executeAsyncScript(
      `const [ops, per_frame, drop_every, done] = arguments;
       const box = document.querySelector("${BOX}");
       box.focus();
       const passage = "the quick brown fox jumps over the lazy dog and keeps on running ";
       let i = 0;
       const batch = () => {
         for (let k = 0; k < per_frame && i < ops; k++, i++) {
           document.execCommand("insertText", false, passage[i % passage.length]);
           if (drop_every > 0 && i % drop_every === drop_every - 1) {
             const text = box.value; box.value = text + " "; box.value = text;
           }
         }
         if (i < ops) requestAnimationFrame(batch); else done(box.value.length);
       };
       requestAnimationFrame(batch);`,
      OPS,
      PER_FRAME,
      drop_every,
    );
  console.log(
    `Web process written memory over ${OPS} characters (${PER_FRAME} a frame), history dropped every ${DROP_EVERY} in one window; load ${load_average()}`,
  );
  for (const app of [keeps, drops]) await app.driver.executeScript(`document.querySelector("${BOX}").value = ""`);
  for (let round = 1; round <= ROUNDS; round++) {
    const before = [web_written(keeps), web_written(drops)];
    const lengths = await Promise.all([type(keeps, 0), type(drops, DROP_EVERY)]);
    const after = [web_written(keeps), web_written(drops)];
    const line = (name, i) =>
      `${name} ${(after[i] - before[i]).toFixed(2).padStart(6)} MB (${(((after[i] - before[i]) * 1048576) / OPS).toFixed(0)} B a character, ${lengths[i]} in the box)`;
    console.log(`  round ${round}: ${line("kept", 0)}; ${line("dropped", 1)}`);
  }
  console.log(`load ${load_average()}`);
} finally {
  await keeps.close();
  await drops.close();
}
