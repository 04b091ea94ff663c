// The probes' shared start: the program (or PROGRAM, another build of it) with a candidate seeded on a test whose
// question paper is 7,000 characters of real English prose, then that candidate's exam opened on the exam screen.
import { fileURLToPath } from "node:url";
import { launch_app } from "../../e2e/harness.mjs";
import { build_page_script } from "../../e2e/page_script.mjs";
import { log_in_candidate } from "../../e2e/candidate_session.mjs";
import { enter_exam, seed_exam, typing_area, wait_for_main_menu } from "../../e2e/exam_actions.mjs";

export const PAPER_LENGTH = 7000;
/** The paper: a page script and the window function it defines, which writes a paper of the length it is given. */
export const PROSE_PAPER = {
  script: fileURLToPath(new URL("./page.ts", import.meta.url)),
  write: "__memory_exam_paper",
};
const TYPING_BOX = "textarea[aria-label='Typing area']";

/** Starts the program with `env` added to its environment; PROGRAM picks another build. */
export const launch_program = (env = {}) =>
  launch_app({ env, ...(process.env.PROGRAM ? { executable: process.env.PROGRAM } : {}) });

/**
 * At the main menu: seeds a test of `minutes` with the long paper (`writer` picks another, as PROSE_PAPER) and one
 * candidate. Gives the paper and the candidate; the exam is not opened yet, so a probe can measure the menu first.
 */
export async function seed_paper_exam(driver, { minutes = 120, length = PAPER_LENGTH, writer = PROSE_PAPER } = {}) {
  await wait_for_main_menu(driver);
  await driver.executeScript(await build_page_script(writer.script));
  const paper = await driver.executeScript(`return window.${writer.write}(arguments[0])`, length);
  const candidate = await seed_exam(driver, { papers: { English: paper }, minutes });
  return { paper, candidate };
}

/** Logs the seeded candidate in and starts their exam; gives the exam's typing box once it shows. */
export async function open_exam(driver, candidate) {
  await log_in_candidate(driver, candidate.roll, candidate.password);
  await enter_exam(driver, "Start test");
  return typing_area(driver);
}

/** Both steps above, for a probe that has nothing to measure between them. */
export async function exam_on_paper(driver, options) {
  const { paper, candidate } = await seed_paper_exam(driver, options);
  const area = await open_exam(driver, candidate);
  return { paper, candidate, area };
}

/**
 * Puts `text` into the exam's box as one edit, through the editor (the same input path as a key), so the answer is
 * well along before a probe starts; `then` is more script run in the page right after, with the text still at hand
 * (and `more` as its further arguments).
 */
export const fill_box = (driver, text, then = "", ...more) =>
  driver.executeScript(
    `const box = document.querySelector("${TYPING_BOX}");
     box.focus();
     document.execCommand("insertText", false, arguments[0]);
     ${then}`,
    text,
    ...more,
  );

/** Characters in the exam's box now. */
export const typed_length = (driver) =>
  driver.executeScript(`return document.querySelector("${TYPING_BOX}").value.length`);
