import { error_text } from "@/platform/error_text";
import { pick_file, pick_files } from "@/platform/open_file";
import { pick_backup_path } from "@/platform/save_file";
import {
  export_centre_pack,
  export_results_pack,
  import_centre_pack,
  import_results_pack,
} from "@/foundation/centre/pack_transfer";
import { pack_import_progress, type PackImportOutcome } from "./pack_import_summary";

export const PACK_FILTER = { name: "Kesto pack", extensions: ["kestopack"] };

const file_name = (path: string) => path.slice(path.lastIndexOf("/") + 1);

/** Asks where to write a pack and writes it there; the path, or null when the dialog was cancelled. */
export async function export_pack_with_dialog(
  kind: "centre" | "results",
  default_name: string,
): Promise<string | null> {
  const path = await pick_backup_path({ defaultName: default_name, filter: PACK_FILTER });
  if (path === null) return null;
  await (kind === "centre" ? export_centre_pack(path) : export_results_pack(path));
  return path;
}

/** Asks for a centre pack and merges it; the path, or null when the dialog was cancelled. */
export async function import_centre_pack_with_dialog(): Promise<string | null> {
  const path = await pick_file({ title: "Import centre pack", filter: PACK_FILTER });
  if (path === null) return null;
  await import_centre_pack(path);
  return path;
}

/** Asks for results packs (several at once). */
export function pick_results_packs(): Promise<string[]> {
  return pick_files({ title: "Import results packs", filter: PACK_FILTER });
}

/**
 * Merges the packs one after another, each in its own transaction: a refused pack is reported with its reason and
 * the others are still taken in. `progress` hears "Importing pack N of M" before each.
 */
export async function import_results_packs(
  paths: readonly string[],
  progress: (line: string) => void,
): Promise<PackImportOutcome[]> {
  const outcomes: PackImportOutcome[] = [];
  for (const [index, path] of paths.entries()) {
    progress(pack_import_progress(index, paths.length));
    try {
      const merged = await import_results_pack(path);
      outcomes.push({
        file: file_name(path),
        results: merged.results,
        doubled: merged.doubled,
        replaced: merged.replaced,
        refused: null,
      });
    } catch (failure) {
      outcomes.push({ file: file_name(path), results: 0, doubled: 0, replaced: 0, refused: error_text(failure) });
    }
  }
  return outcomes;
}
