// Runs the exam's kill round many times at random moments and prints how much typing a kill costs at worst.
import { run_kill_round } from "../../e2e/exam_kill.mjs";

const ROUNDS = Number(process.env.SOAK_ROUNDS ?? 30);
const AUTOSAVE_INTERVAL_S = 5;
// One round in three kills the program while the candidate's submit is on its way. Each of its writes waits for the
// disk (tens to hundreds of milliseconds on a busy machine), so the kill comes up to 1.5 s after the confirmation;
// every other such round within the first 0.5 s, where the submit's single transaction is most likely in flight.
const SUBMIT_EVERY = 3;
const EARLY_KILL_MS = 500;
const LATE_KILL_MS = 1500;

const outcomes = [];
const failures = [];
for (let round = 1; round <= ROUNDS; round++) {
  const during_submit = round % SUBMIT_EVERY === 0;
  const seconds = 7 + Math.random() * 23;
  const early = (round / SUBMIT_EVERY) % 2 === 1;
  const submit_delay_ms = !during_submit
    ? 0
    : early
      ? Math.floor(Math.random() * EARLY_KILL_MS)
      : EARLY_KILL_MS + Math.floor(Math.random() * (LATE_KILL_MS - EARLY_KILL_MS));
  const label = `round ${String(round).padStart(2)}: ${seconds.toFixed(1).padStart(4)} s of typing${
    during_submit ? `, killed ${submit_delay_ms} ms into the submit` : ""
  }`;
  try {
    const result = await run_kill_round({ seconds, during_submit, submit_delay_ms });
    outcomes.push({ ...result, during_submit });
    const stored = during_submit ? ` (${result.stored_results} result row stored at the kill)` : "";
    console.log(`${label}: ${result.outcome}${stored}, lost ${result.loss_seconds.toFixed(2)} s`);
  } catch (failure) {
    failures.push(round);
    console.log(`${label}: FAILED ${failure?.message ?? failure}`);
  }
}

const largest = Math.max(0, ...outcomes.map((outcome) => outcome.loss_seconds));
const in_submit = outcomes.filter((outcome) => outcome.during_submit);
console.log(
  `\nLargest loss: ${largest.toFixed(2)} s of typing over ${outcomes.length} rounds ` +
    `(${(largest / AUTOSAVE_INTERVAL_S).toFixed(2)}x the ${AUTOSAVE_INTERVAL_S} s autosave interval); ` +
    `kills during a submit: ${in_submit.filter((o) => o.outcome === "completed").length} completed, ` +
    `${in_submit.filter((o) => o.outcome === "resumed").length} resumed`,
);
if (failures.length) {
  console.log(`Failed rounds: ${failures.join(", ")}`);
  process.exitCode = 1;
}
