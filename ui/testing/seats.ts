// Several seats in one test: each its own host process and data folder, the page switched between them. The
// page's database handle names only the database, so it follows whichever seat is current.
import { execFileSync } from "node:child_process";
import { mkdirSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterEach, beforeEach } from "vitest";
import { get_database, type DatabaseHandle } from "@/platform/database";
import { invoke_host } from "@/platform/host";
import { run_migrations } from "@/foundation/migrations";
import { start_test_host, type TestHost } from "./test_host";

export interface TestSeat {
  host: TestHost;
  /** The seat's typingtest.db, for the sqlite3 program. */
  file: string;
  /** Makes this seat the page's host and gives its database. */
  use(): Promise<DatabaseHandle>;
}

/** A fresh seat with a migrated database, admitted to read and write `folder` as the centre folder would be. */
export async function start_seat(folder: string, { copy_of }: { copy_of?: string } = {}): Promise<TestSeat> {
  const data_home = mkdtempSync(join(tmpdir(), "kesto-test-"));
  // Another seat's database in a data folder of its own: the same seat id, but not its signing key.
  if (copy_of) {
    mkdirSync(join(data_home, "com.kestotypingtool.app"));
    execFileSync("sqlite3", [copy_of, `.backup '${join(data_home, "com.kestotypingtool.app", "typingtest.db")}'`]);
  }
  const host = start_test_host(data_home, { accept_save_dialog: true });
  const seat: TestSeat = {
    host,
    file: join(host.data_folder, "typingtest.db"),
    async use() {
      globalThis.__KESTO_HOST__ = host;
      return get_database();
    },
  };
  await seat.use();
  await run_migrations();
  // The stand-in folder dialog chooses the folder it is pointed at.
  await invoke_host("plugin:dialog|open", { options: { directory: true, defaultPath: folder } });
  return seat;
}

export function make_shared_folder(): { path: string; remove(): void } {
  const path = mkdtempSync(join(tmpdir(), "kesto-centre-"));
  return { path, remove: () => rmSync(path, { recursive: true, force: true }) };
}

/**
 * Seats made afresh for each test of a file, sharing one centre folder: every seat is stopped and the folder removed
 * after each test.
 */
export function seats_for_each_test(): {
  folder(): string;
  seat(options?: { copy_of?: string }): Promise<TestSeat>;
} {
  let folder: ReturnType<typeof make_shared_folder>;
  let seats: TestSeat[] = [];
  beforeEach(() => {
    folder = make_shared_folder();
    seats = [];
  });
  afterEach(async () => {
    await Promise.all(seats.map((seat) => seat.host.stop()));
    folder.remove();
  });
  return {
    folder: () => folder.path,
    async seat(options = {}) {
      const made = await start_seat(folder.path, options);
      seats.push(made);
      return made;
    },
  };
}

/** Rows read by the sqlite3 program, as an outside reader would. */
export function sqlite_rows<T = Record<string, unknown>>(file: string, statement: string): T[] {
  const out = execFileSync("sqlite3", ["-cmd", ".timeout 5000", "-json", file, statement]).toString().trim();
  return (out ? JSON.parse(out) : []) as T[];
}

/** A statement run by the sqlite3 program on a file (a pack edited on its way, for instance). */
export function sqlite_exec(file: string, statement: string): void {
  execFileSync("sqlite3", ["-cmd", ".timeout 5000", file, statement]);
}

/** The whole content of a database as text, to show that a refused pack changed nothing. */
export function sqlite_dump(file: string): string {
  return execFileSync("sqlite3", ["-cmd", ".timeout 5000", file, ".dump"]).toString();
}
