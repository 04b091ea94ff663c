// Prints keystroke-to-paint figures of a floor phase and a measured phase, overall and by typed length.
import { summarise } from "./driver.mjs";

const BAND = 1000;

/** `samples` and `script` hold {floor, view} lists of milliseconds, one entry per keystroke, in typing order. */
export function report_keystrokes({ heading, view_label, samples, script, first, last }) {
  const ms = (x) => `${x.toFixed(1)} ms`.padStart(8);
  const line = (label, x) => `  ${label.padEnd(30)} median ${ms(x.median)}   p95 ${ms(x.p95)}`;
  const floor = summarise(samples.floor);
  const view = summarise(samples.view);
  console.log(`${heading}, typed text growing from ${first} to ${last} characters, ${view.n} keystrokes per phase`);
  console.log("  (WebKit's clock has 1 ms steps)");
  console.log(line("floor (bare textarea)", floor));
  console.log(line(view_label, view));
  console.log(line("  of which script (view)", summarise(script.view)));
  console.log(line("  of which script (floor)", summarise(script.floor)));
  const ratio = (a, b) => `${(a / b).toFixed(2)}x`;
  console.log(
    `  ratio view / floor             median ${ratio(view.median, floor.median)}   p95 ${ratio(view.p95, floor.p95)}`,
  );
  console.log("  by typed length (median / p95, floor then view):");
  for (let band = 0; band * BAND < samples.view.length; band++) {
    const part = (list) => summarise(list.slice(band * BAND, (band + 1) * BAND));
    const f = part(samples.floor);
    const v = part(samples.view);
    const from = first + band * BAND;
    const to = Math.min(last, from + BAND - 1);
    const pair = (x) => `${x.median.toFixed(0)} / ${x.p95.toFixed(0)} ms`;
    console.log(`    ${`${from}-${to}`.padEnd(11)} floor ${pair(f)}   view ${pair(v)}`);
  }
}
