// What the exam screen throws away, by cause: the page heap's collections (JSC_logGC) while the screen rests, then
// while keys are typed into the box in the page (the same beforeinput, input and render path as a key press, without
// the WebDriver round per key). Prints the MB freed and collected per second at rest and per key.
import { busiest, collections } from "./gc_log.mjs";
import { exam_on_paper, fill_box, launch_program, typed_length } from "./exam_on_paper.mjs";

const REST_SECONDS = Number(process.env.REST_SECONDS ?? 40);
const KEYS = Number(process.env.KEYS ?? 2000);
const KEYS_PER_SECOND = Number(process.env.KEYS_PER_SECOND ?? 20);
// Characters of the paper already typed (in one edit) before the rest and the keys, to see what grows with the text.
const PREFILL = Number(process.env.PREFILL ?? 0);

const app = await launch_program({ JSC_logGC: "1" });
try {
  const { driver } = app;
  const { paper } = await exam_on_paper(driver);
  /** Everything collected so far, in MB: what each collection freed, added up. */
  const freed = () =>
    busiest(collections(app.error_output())).reduce((sum, c) => sum + Math.max(0, c.before_kb - c.after_kb), 0) / 1024;
  if (PREFILL > 0) await fill_box(driver, paper.slice(0, PREFILL));
  const at_rest_from = freed();
  await driver.sleep(REST_SECONDS * 1000);
  const at_rest = freed() - at_rest_from;
  const typing_from = freed();
  const started = Date.now();
  await driver.manage().setTimeouts({ script: (KEYS / KEYS_PER_SECOND) * 1000 + 60000 });
  await driver.executeAsyncScript(
    `const [paper, keys, per_second, done] = arguments;
     const box = document.querySelector("textarea[aria-label='Typing area']");
     box.focus();
     let i = 0;
     const start = box.value.length;
     const timer = setInterval(() => {
       box.setSelectionRange(box.value.length, box.value.length);
       document.execCommand("insertText", false, paper[(start + i) % paper.length]);
       if (++i >= keys) { clearInterval(timer); done(); }
     }, 1000 / per_second);`,
    paper,
    KEYS,
    KEYS_PER_SECOND,
  );
  const seconds = (Date.now() - started) / 1000;
  const typing = freed() - typing_from;
  const typed = await typed_length(driver);
  const per_second_at_rest = at_rest / REST_SECONDS;
  console.log(
    `at rest: ${at_rest.toFixed(1)} MB freed in ${REST_SECONDS} s (${(per_second_at_rest * 1024).toFixed(0)} KB/s); ` +
      `typing: ${typing.toFixed(1)} MB freed for ${KEYS} keys in ${seconds.toFixed(0)} s, ${typed} characters in the box: ` +
      `${(((typing - per_second_at_rest * seconds) * 1024) / KEYS).toFixed(1)} KB a key beyond the rest's rate`,
  );
} finally {
  await app.close();
}
