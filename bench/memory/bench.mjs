// The program's memory at the main menu over all its processes (the window's process and WebKit's web and network
// processes): the unique set, every page counted once however many of them map it (the figure to watch: it does
// not move with other programs), and the summed proportional set size beside it. Measured as the program ships
// (WebKit's compositing variable unset), and with the variable turning compositing off (as the tests run) and on.
import { execFileSync } from "node:child_process";
import { resolve } from "node:path";
import { fresh_home, open_session, start_driver, summarise, wait_until_gone } from "../driver.mjs";
import { descendants, process_name, pss_mb, unique_set_by_mapping_mb, unique_set_mb } from "../process_memory.mjs";

const RUNS = Number(process.env.RUNS ?? 3);
const program = resolve(import.meta.dirname, "../../build/kesto-typing-tool-test");
const floor = resolve(import.meta.dirname, "../../build/bench/bare-window");

// The Xvfb wrapper turns compositing off for everything it runs; each mode here sets it itself.
delete process.env.WEBKIT_DISABLE_COMPOSITING_MODE;
// The floor draws as the program does in each mode: as shipped the program turns compositing off itself, which the
// bare window does not, so there the floor gets the variable.
const ALL_MODES = [
  { label: "as shipped (variable unset)", env: {}, floor_env: { WEBKIT_DISABLE_COMPOSITING_MODE: "1" } },
  {
    label: "WEBKIT_DISABLE_COMPOSITING_MODE=1 (compositing off, as tests run)",
    env: { WEBKIT_DISABLE_COMPOSITING_MODE: "1" },
  },
  { label: "WEBKIT_DISABLE_COMPOSITING_MODE=0 (compositing on)", env: { WEBKIT_DISABLE_COMPOSITING_MODE: "0" } },
];

// MODES=1 measures the first mode alone (as shipped), for a quick look.
const MODES = ALL_MODES.slice(0, Number(process.env.MODES ?? ALL_MODES.length));

// How long the program sits at the menu before it is counted: the first update check runs 5 s after start-up, so
// 9000 counts what it leaves behind.
const SETTLE_MS = Number(process.env.SETTLE_MS ?? 3000);
// Another build (for example one from before a change), measured in the same runs and order as this one.
const OTHER_PROGRAM = process.env.OTHER_PROGRAM;

const TARGETS = {
  program: { binary: () => PROGRAM, name: "kesto-typing-tool", text: "Typing test" },
  other: { binary: () => OTHER_PROGRAM, name: "kesto-typing-tool", text: "Typing test" },
  floor: { binary: () => floor, name: "bare-window", text: "Starting" },
};

async function measure(mode, target) {
  const { home, remove } = fresh_home();
  const env = { XDG_DATA_HOME: home, ...(target === TARGETS.floor ? (mode.floor_env ?? mode.env) : mode.env) };
  const driver_process = await start_driver(env);
  const { driver } = await open_session(driver_process.port, target.binary(), target.name);
  await driver.wait(
    async () => (await driver.executeScript("return document.body.innerText")).includes(target.text),
    30000,
  );
  await new Promise((r) => setTimeout(r, target === TARGETS.floor ? 3000 : SETTLE_MS));
  const browsers = driver_process.children();
  const pids = browsers.flatMap((pid) => [pid, ...descendants(pid)]);
  if (process.env.SHOW) {
    for (const pid of pids) {
      const alone = unique_set_mb([pid]);
      console.log(
        `  ${target.name} ${pid} ${process_name(pid)}: PSS ${pss_mb(pid).toFixed(1)} MB, own set ${alone.toFixed(1)} MB`,
      );
    }
  }
  const total = { pss: pids.reduce((sum, pid) => sum + pss_mb(pid), 0), unique: unique_set_mb(pids) };
  if (process.env.SHOW === "2") total.places = places_of(unique_set_by_mapping_mb(pids));
  await driver.quit().catch(() => {});
  await driver_process.stop();
  await wait_until_gone(browsers);
  remove();
  return total;
}

// Where the pages sit, with the window's process named alike in the program and the floor, and the shared memory
// files' changing names folded, so the two can be compared place by place.
function places_of(split) {
  const places = new Map();
  for (const [place, mb] of split) {
    const [owner, ...rest] = place.split(": ");
    const kind = /^WebKit(Web|Network)Proc/.test(owner) ? owner.replace("Process", "") : "window";
    const where = rest
      .join(": ")
      .replace(/^\/memfd:.*/, "memfd")
      .replace(/\/.*\//, "");
    const key = `${kind}: ${where}`;
    places.set(key, (places.get(key) ?? 0) + mb);
  }
  return places;
}

function print_places(ours, bare, other_name = "floor") {
  const keys = new Set([...ours.keys(), ...bare.keys()]);
  const rows = [...keys].map((key) => ({ key, ours: ours.get(key) ?? 0, bare: bare.get(key) ?? 0 }));
  rows.sort((a, b) => Math.abs(b.ours - b.bare) - Math.abs(a.ours - a.bare));
  console.log(
    `    where the program's pages differ from the ${other_name}'s (last run; MB, program / ${other_name} / difference):`,
  );
  for (const row of rows.slice(0, 30))
    console.log(
      `      ${row.key.padEnd(60)} ${row.ours.toFixed(1).padStart(6)} ${row.bare.toFixed(1).padStart(6)} ${(row.ours - row.bare).toFixed(1).padStart(6)}`,
    );
}

const PROGRAM = process.env.PROGRAM ?? program;
const figures = MODES.map(() => ({ program: [], floor: [], other: [] }));
const sides = ["floor", "program", ...(OTHER_PROGRAM ? ["other"] : [])];
for (let i = 0; i < RUNS; i++) {
  for (const [index, mode] of MODES.entries()) {
    // Alternate which goes first, so a change in the machine's load does not fall on one side only.
    const order = i % 2 === 0 ? sides : [...sides].reverse();
    for (const key of order) figures[index][key].push(await measure(mode, TARGETS[key]));
  }
}
const load_average = execFileSync("uptime").toString().split("load average:")[1].trim();
console.log(
  `memory at the main menu ${SETTLE_MS} ms after it shows, all processes (median of ${RUNS}; load ${load_average}; ${PROGRAM}):`,
);
const median = (list, key) => summarise(list.map((figure) => figure[key])).median;
for (const [index, mode] of MODES.entries()) {
  const { program: ours, floor: bare } = figures[index];
  const unique = median(ours, "unique");
  const floor_unique = median(bare, "unique");
  const goal = index === 0 ? " (goal: under 250 MB)" : "";
  console.log(`  ${mode.label}:`);
  console.log(
    `    program at the main menu: unique set ${unique.toFixed(1)} MB${goal}; PSS ${median(ours, "pss").toFixed(0)} MB`,
  );
  console.log(
    `    floor (bare window):      unique set ${floor_unique.toFixed(1)} MB; PSS ${median(bare, "pss").toFixed(0)} MB`,
  );
  console.log(
    `    ours over the floor: ${(unique - floor_unique).toFixed(1)} MB (${(unique / floor_unique).toFixed(2)}x)`,
  );
  if (OTHER_PROGRAM) {
    const other = median(figures[index].other, "unique");
    console.log(
      `    other build (${OTHER_PROGRAM}): unique set ${other.toFixed(1)} MB; PSS ${median(figures[index].other, "pss").toFixed(0)} MB; over the floor ${(other - floor_unique).toFixed(1)} MB`,
    );
    console.log(`    this build against the other: ${(unique - other).toFixed(1)} MB`);
  }
  if (process.env.SHOW === "2") {
    print_places(ours.at(-1).places, bare.at(-1).places);
    if (OTHER_PROGRAM) print_places(ours.at(-1).places, figures[index].other.at(-1).places, "other build");
  }
}
