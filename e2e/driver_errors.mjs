// WebKit's driver sometimes answers a command with "unknown error" and no message at all, which leaves a failed test
// saying nothing. Such an error is made to say what happened around it: which of the driver, the program and the
// page's web process still run, and the last that they wrote to standard error.
import { execFileSync } from "node:child_process";
import { readFileSync } from "node:fs";

const LOG_TAIL = 3000;

/** The program name of `pid` as the kernel keeps it (15 characters at most); null once it has ended. */
export function process_name(pid) {
  try {
    return readFileSync(`/proc/${pid}/comm`, "utf8").trim();
  } catch {
    return null; // ended
  }
}

/** The processes under `pid` (the program, its web and network processes), as "name pid". */
export function process_tree(pid) {
  let lines;
  try {
    lines = execFileSync("ps", ["-e", "-o", "pid=,ppid="]).toString().trim().split("\n");
  } catch {
    return [];
  }
  const parent_of = new Map(lines.map((line) => line.trim().split(/\s+/).map(Number)));
  const under = (child) => {
    for (let up = parent_of.get(child); up; up = parent_of.get(up)) if (up === pid) return true;
    return false;
  };
  return [...parent_of.keys()].filter(under).map((child) => `${process_name(child) ?? "?"} ${child}`);
}

/** What ran under the driver when the session began, against what runs now, and the end of the error output. */
export function describe_silent_error(command_name, driver_process, at_start, log) {
  const now = process_tree(driver_process.pid);
  const ended = at_start.filter((entry) => !now.includes(entry));
  const driver_state =
    driver_process.exitCode !== null || driver_process.signalCode
      ? `the driver has ended (${driver_process.exitCode ?? driver_process.signalCode})`
      : "the driver runs";
  return [
    `the driver answered ${command_name} with an error and no message;`,
    `${driver_state}; running under it: ${now.join(", ") || "nothing"};`,
    `ended since the session began: ${ended.join(", ") || "nothing"};`,
    `the end of the driver's and the program's standard error:\n${log().slice(-LOG_TAIL)}`,
  ].join(" ");
}

/** Makes every silent WebDriverError of this session (elements' commands too) carry `describe_silent_error`. */
export function explain_silent_errors(driver, driver_process, log) {
  const at_start = process_tree(driver_process.pid);
  const execute = driver.execute.bind(driver);
  driver.execute = async (command) => {
    try {
      return await execute(command);
    } catch (error) {
      if (error?.name === "WebDriverError" && !error.message) {
        error.message = describe_silent_error(command.getName(), driver_process, at_start, log);
        error.stack = `${error.name}: ${error.message}\n${error.stack.split("\n").slice(1).join("\n")}`;
      }
      throw error;
    }
  };
}
