// Cut-down exam screens, to find which part of the screen keeps the web process's memory growing while a candidate
// types: each one switches one part off from outside the page (the program itself is unchanged), and the bench then
// compares its growth with the bare box's as usual.
//   clock-stopped   the one-second countdown never ticks (the ring, its text and the caret's beat stay still)
//   autosave-off    no timed saves (the 5 s autosave and the session's progress)
//   passage-hidden  the question paper is not displayed (still rendered by the page, never laid out or painted)
//   box-alone       nothing is displayed but the typing box
//   passage-unpainted  the question paper is laid out as usual but never painted
//   caret-hidden    the passage's caret bar is not displayed
//   scroll-instant  the passage's window jumps to the caret's line instead of scrolling smoothly
// The timers are cut before the exam opens, by the period they are set with; the rest is a style sheet added after.

const TYPING_BOX = "textarea[aria-label='Typing area']";

const PROBES = {
  "clock-stopped": { periods: [1000] },
  "autosave-off": { periods: [5000, 120000] },
  "passage-hidden": { css: "[data-testid='exam-passage'] { display: none !important; }" },
  "passage-unpainted": { css: "[data-testid='exam-passage'] { visibility: hidden !important; }" },
  "caret-hidden": { css: ".passage-caret { display: none !important; }" },
  "scroll-instant": { css: ".passage-window { scroll-behavior: auto !important; }" },
  "box-alone": {
    css: `body *:not(:has(${TYPING_BOX})):not(${TYPING_BOX}) { display: none !important; }`,
  },
};

/** The probe named by PROBE, or null when the whole screen runs. */
export function screen_probe(name = process.env.PROBE) {
  if (!name) return null;
  const probe = PROBES[name];
  if (!probe) throw new Error(`PROBE must be one of ${Object.keys(PROBES).join(", ")}`);
  return { name, ...probe };
}

/** Before the exam opens: repeating timers of the probe's periods are set but never run. */
export async function cut_timers(driver, probe) {
  if (!probe?.periods) return;
  await driver.executeScript(
    `const periods = new Set(arguments[0]);
     const set_interval = window.setInterval.bind(window);
     window.setInterval = (handler, period, ...rest) =>
       periods.has(period) ? set_interval(() => {}, 2 ** 30) : set_interval(handler, period, ...rest);`,
    probe.periods,
  );
}

/** Once the exam shows: the probe's style sheet; gives how many elements are still displayed. */
export async function hide_parts(driver, probe) {
  if (!probe?.css) return null;
  return driver.executeScript(
    `const sheet = document.createElement("style");
     sheet.textContent = arguments[0];
     document.head.append(sheet);
     return [...document.body.querySelectorAll("*")].filter((element) => element.getClientRects().length > 0).length;`,
    probe.css,
  );
}
