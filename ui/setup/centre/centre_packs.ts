import { pick_file, pick_files } from "@/platform/open_file";
import { pick_backup_path } from "@/platform/save_file";
import {
  export_centre_pack,
  export_results_pack,
  import_centre_pack,
  PACK_EXTENSION,
  type PackImport,
} from "@/foundation/packs/seat_packs";

export const PACK_FILTER = { name: "Kesto pack", extensions: [PACK_EXTENSION] };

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

/** Merges a centre pack; a refused pack fails with the reason, so nobody reads a refusal as an update. */
export async function take_centre_pack(path: string): Promise<PackImport> {
  const merged = await import_centre_pack(path);
  if (merged.refused !== null) throw new Error(merged.refused);
  return merged;
}

/** Asks for a centre pack and merges it; what it did, or null when the dialog was cancelled. */
export async function import_centre_pack_with_dialog(): Promise<PackImport | null> {
  const path = await pick_file({ title: "Import centre pack", filter: PACK_FILTER });
  if (path === null) return null;
  return take_centre_pack(path);
}

/** Asks for results packs (several at once). */
export function pick_results_packs(): Promise<string[]> {
  return pick_files({ title: "Import results packs", filter: PACK_FILTER });
}
