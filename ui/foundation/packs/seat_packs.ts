// The seat's identity and its packs, as the centre screens use them. The signing key never reaches the page: the
// host signs and checks packs, and reads them with statements of its own.
import { get_database, type DatabaseHandle, type Row, type SqlValue } from "@/platform/database";
import { error_text } from "@/platform/error_text";
import { invoke_host } from "@/platform/host";
import { run_migration_steps } from "../migrations";
import { create_tables } from "../schema";

export interface SeatInfo {
  seat_id: string;
  /** The name the admin gave the seat, else the computer's host name. */
  seat_name: string;
  host_name: string;
  /** The computer's identity in its display form; null when the computer gives none. */
  machine_id: string | null;
  /** The seat's public signing key, hexadecimal. */
  public_key: string;
  created_at: string;
}

export interface KnownSeat {
  seat_id: string;
  seat_name: string;
  public_key: string;
  first_seen_at: string;
  last_pack_at: string | null;
  results_count: number;
}

export const SEAT_NAME_MAX_LENGTH = 60;

/** This seat; its signing key is made the first time it is asked for. */
export function get_seat_info(): Promise<SeatInfo> {
  return invoke_host<SeatInfo>("plugin:packs|seat_info");
}

/** Names this seat; an empty name gives it back the computer's host name. */
export async function set_seat_name(name: string): Promise<void> {
  const trimmed = name.trim();
  if (trimmed.length > SEAT_NAME_MAX_LENGTH) {
    throw new Error(`A seat name can have at most ${SEAT_NAME_MAX_LENGTH} characters.`);
  }
  const db = await get_database();
  await db.execute("UPDATE seat_identity SET seat_name = $1", [trimmed === "" ? null : trimmed]);
}

/** The seats whose packs this PC has taken in, most recent pack first. */
export async function list_known_seats(): Promise<KnownSeat[]> {
  const db = await get_database();
  return db.select<KnownSeat>(
    "SELECT seat_id, seat_name, public_key, first_seen_at, last_pack_at, COALESCE(results_count, 0) AS results_count" +
      " FROM known_seat ORDER BY last_pack_at DESC, seat_name",
  );
}

/** The file name a pack ends in; the dialogs filter on it. */
export const PACK_EXTENSION = "kestopack";

export type PackKind = "centre" | "results";

export interface WrittenPack {
  path: string;
  kind: PackKind;
  /** Rows written, by table. */
  rows: Record<string, number>;
  /** Results the pack carries, current and set aside. */
  results: number;
}

export interface TableMerge {
  inserted: number;
  updated: number;
  unchanged: number;
  deleted: number;
  kept: number;
}

/** What one pack did to this database; a refused pack did nothing and says why. */
export interface PackImport {
  path: string;
  kind: PackKind;
  seat_id: string | null;
  seat_name: string | null;
  created_at: string | null;
  /** Results new to this database. */
  results: number;
  /** Results that were here already, unchanged. */
  doubled: number;
  /** Results here replaced by a newer copy. */
  replaced: number;
  refused: string | null;
  /** The schema version of an older pack brought up to date before it was merged. */
  upgraded_from: number | null;
  tables: Record<string, TableMerge>;
}

interface HostImport extends Omit<PackImport, "upgraded_from" | "path"> {
  path: string;
}

interface UpgradeRequest {
  upgrade: string;
  from_version: number;
  path: string;
}

/** Writes the set-up of this PC (tests, batches, invigilators, papers, candidates, assignments) for its seats. */
export function export_centre_pack(path: string): Promise<WrittenPack> {
  return invoke_host<WrittenPack>("plugin:packs|export_centre_pack", { path });
}

/** Writes this seat's attempts, results, evaluations, pauses and practice results for the centre. */
export function export_results_pack(path: string): Promise<WrittenPack> {
  return invoke_host<WrittenPack>("plugin:packs|export_results_pack", { path });
}

/** Merges a centre pack's set-up into this seat, or answers why the pack was refused. */
export function import_centre_pack(path: string): Promise<PackImport> {
  return import_pack("centre", path);
}

/** Merges one seat's results pack, or answers why it was refused. */
export function import_results_pack(path: string): Promise<PackImport> {
  return import_pack("results", path);
}

/** The progress line while several packs are imported. */
export function importing_pack_text(number: number, count: number): string {
  return `Importing pack ${number} of ${count}`;
}

/**
 * Imports results packs one after another, each in a transaction of its own: a refused pack leaves the others
 * imported. `on_progress` hears of each pack before it starts.
 */
export async function import_results_packs(
  paths: readonly string[],
  on_progress?: (number: number, count: number) => void,
): Promise<PackImport[]> {
  const done: PackImport[] = [];
  for (const [index, path] of paths.entries()) {
    on_progress?.(index + 1, paths.length);
    done.push(await import_results_pack(path));
  }
  return done;
}

/** One line for the outcome of an import: "Imported 38 results from 2 packs; 0 doubled; 1 refused: …". */
export function pack_import_summary(imports: readonly PackImport[]): string {
  const taken = imports.filter((pack) => pack.refused === null);
  const refused = imports.filter((pack) => pack.refused !== null);
  const results = taken.reduce((sum, pack) => sum + pack.results + pack.replaced, 0);
  const doubled = taken.reduce((sum, pack) => sum + pack.doubled, 0);
  const packs = `${taken.length} ${taken.length === 1 ? "pack" : "packs"}`;
  const reasons = refused.map((pack) => `${file_name(pack.path)}: ${pack.refused}`).join("; ");
  return (
    `Imported ${results} ${results === 1 ? "result" : "results"} from ${packs}; ${doubled} doubled; ` +
    `${refused.length} refused${reasons ? `: ${reasons}` : ""}`
  );
}

function file_name(path: string): string {
  return path.split(/[\\/]/).pop() ?? path;
}

async function import_pack(kind: PackKind, path: string): Promise<PackImport> {
  const command = `plugin:packs|import_${kind}_pack`;
  try {
    const answer = await invoke_host<HostImport | UpgradeRequest>(command, { path });
    if (!("upgrade" in answer)) return { ...answer, upgraded_from: null };
    await upgrade_pack_copy(answer);
    const merged = await invoke_host<HostImport>(command, { path, upgraded: answer.upgrade });
    return { ...merged, upgraded_from: answer.from_version };
  } catch (failure) {
    return refused_import(kind, path, error_text(failure));
  }
}

/** Runs this program's migrations on the host's checked copy of an older pack; the copy goes if they fail. */
async function upgrade_pack_copy({ upgrade, from_version }: UpgradeRequest): Promise<void> {
  const copy = pack_copy_handle(upgrade);
  try {
    await create_tables(copy);
    await run_migration_steps(copy, from_version);
  } catch (failure) {
    await invoke_host("plugin:packs|close_pack_upgrade", { upgrade }).catch(() => undefined);
    throw new Error(`This pack could not be brought up to this version of the program: ${error_text(failure)}`);
  }
}

/** The statements of the migrations, sent to the pack's copy instead of the program's database. */
function pack_copy_handle(upgrade: string): DatabaseHandle {
  const execute = async (query: string, values: SqlValue[] = []) => {
    const [rowsAffected, lastInsertId] = await invoke_host<[number, number]>("plugin:packs|pack_upgrade_execute", {
      upgrade,
      query,
      values,
    });
    return { rowsAffected, lastInsertId };
  };
  return {
    id: `pack-upgrade:${upgrade}`,
    execute,
    select<T = Row>(query: string, values: SqlValue[] = []) {
      return invoke_host<T[]>("plugin:packs|pack_upgrade_select", { upgrade, query, values });
    },
    // The copy is thrown away if a step fails, so its statements need no transaction of their own.
    async batch(statements) {
      const answers = [];
      for (const { query, values = [] } of statements) {
        if (values.some((value) => typeof value === "object" && value !== null)) {
          throw new Error("A pack upgrade cannot refer to inserted ids");
        }
        answers.push(await execute(query, values as SqlValue[]));
      }
      return answers;
    },
  };
}

function refused_import(kind: PackKind, path: string, reason: string): PackImport {
  return {
    path,
    kind,
    seat_id: null,
    seat_name: null,
    created_at: null,
    results: 0,
    doubled: 0,
    replaced: 0,
    refused: reason,
    upgraded_from: null,
    tables: {},
  };
}
