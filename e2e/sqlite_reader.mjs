// Reads the program's database with the sqlite3 program, as an outside reader would.
import { execFileSync } from "node:child_process";

// The program may be writing at that moment: wait for its lock instead of failing with "database is locked".
const read = (args) =>
  execFileSync("sqlite3", ["-cmd", ".timeout 5000", ...args])
    .toString()
    .trim();

/** One row per line, columns joined by "|". */
export const sqlite = (file, statement) => read([file, statement]);

/** The rows as objects. */
export const sqlite_rows = (file, statement) => JSON.parse(read(["-json", file, statement]) || "[]");
