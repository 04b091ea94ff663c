import { By, until } from "selenium-webdriver";
import { launch_app } from "/work/wt/hour-undo/e2e/harness.mjs";
const app = await launch_app({ executable: "/work/wt/hour-undo/build/bench/textarea-window", program_page: false, env: JSON.parse(process.env.XENV ?? "{}") });
try {
  const d = app.driver;
  await d.wait(until.elementLocated(By.css("textarea")), 20000);
  await d.executeScript(`const box = document.querySelector("textarea"); box.focus(); document.execCommand("insertText", false, "the quick brown fox jumps over the lazy dog ".repeat(Number(arguments[0])));`, Number(process.env.REP ?? 170));
  const run = (body) => d.executeAsyncScript(`const done = arguments[0]; const box = document.querySelector("textarea");
    requestAnimationFrame(() => { const start = performance.now(); ${body}; const script = performance.now() - start;
      requestAnimationFrame(() => requestAnimationFrame(() => done(Math.round(performance.now() - start)))); });`);
  const drops = [], keys = [];
  for (let r = 0; r < 7; r++) { drops.push(await run(`const v = box.value; box.value = ""; box.value = v;`)); keys.push(await run(`document.execCommand("insertText", false, "e")`)); }
  console.log(process.env.XENV, process.env.REP, "drop", drops.join(" "), "key", keys.join(" "));
} finally { await app.close(); }
