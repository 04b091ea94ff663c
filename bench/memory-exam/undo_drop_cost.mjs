// What one drop of the typing box's undo history costs on the exam screen with the 7,000-character paper typed: the
// drop's writes (another text and the same one back, selection and scroll restored) against a typed character
// through the editor and against the same reads without the writes, alternated ROUNDS times. Each is timed in
// script and to the next frame (two animation frames: the change's own frame has been painted by the second).
import { execFileSync } from "node:child_process";
import { exam_on_paper, fill_box, launch_program } from "./exam_on_paper.mjs";

const ROUNDS = Number(process.env.ROUNDS ?? 40);
const load_average = () => execFileSync("uptime").toString().split("load average:")[1].trim();

const OPERATIONS = {
  "drop (two writes, restored)": `const { value, selectionStart, selectionEnd, selectionDirection, scrollTop } = box;
     box.value = ""; box.value = value;
     box.setSelectionRange(selectionStart, selectionEnd, selectionDirection); box.scrollTop = scrollTop;`,
  "two writes, nothing restored": `const value = box.value; box.value = ""; box.value = value;`,
  "one write of the same text": `box.value = box.value;`,
  "reads only": `const { value, selectionStart, selectionEnd, selectionDirection, scrollTop } = box;
     box.setSelectionRange(selectionStart, selectionEnd, selectionDirection); box.scrollTop = scrollTop;`,
  "a typed character": `document.execCommand("insertText", false, "e");`,
};

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const app = await launch_program();
try {
  const { driver } = app;
  const { paper } = await exam_on_paper(driver);
  await fill_box(driver, paper);
  const run = (body) =>
    driver.executeAsyncScript(
      `const done = arguments[0];
       const box = document.querySelector("textarea[aria-label='Typing area']");
       box.focus();
       requestAnimationFrame(() => {
         const start = performance.now();
         ${body}
         const script = performance.now() - start;
         requestAnimationFrame(() => requestAnimationFrame(() => done({ script, frame: performance.now() - start })));
       });`,
    );
  console.log(
    `One drop of the typing box's history, ${paper.length} characters typed, ${ROUNDS} rounds alternated; load ${load_average()}`,
  );
  const times = Object.fromEntries(Object.keys(OPERATIONS).map((name) => [name, { script: [], frame: [] }]));
  for (let round = 0; round < ROUNDS; round++) {
    for (const [name, body] of Object.entries(OPERATIONS)) {
      const { script, frame } = await run(body);
      times[name].script.push(script);
      times[name].frame.push(frame);
    }
  }
  for (const [name, { script, frame }] of Object.entries(times)) {
    console.log(
      `  ${name.padEnd(28)} script median ${median(script).toFixed(2)} ms (max ${Math.max(...script).toFixed(2)}), ` +
        `to the next frame median ${median(frame).toFixed(1)} ms (max ${Math.max(...frame).toFixed(1)})`,
    );
  }
  console.log(`load ${load_average()}`);
} finally {
  await app.close();
}
