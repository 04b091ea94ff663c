import { invoke_host } from "@/platform/host";
import { backup_database_to } from "./migrations";
import { pick_backup_path, type SaveTarget } from "@/platform/save_file";

/** The save dialog's proposal: the product's name and today's date in UTC. */
export function backup_target(now = new Date()): SaveTarget {
  return {
    defaultName: `kesto-typing-tool-backup-${now.toISOString().slice(0, 10)}.db`,
    filter: { name: "Database backup", extensions: ["db"] },
  };
}

/**
 * Asks for a target, has the host clear it and then lets the database engine write the copy there.
 * Returns the path written, or null when the user cancelled the dialog.
 */
export async function back_up_database(now = new Date()): Promise<string | null> {
  const path = await pick_backup_path(backup_target(now));
  if (path === null || path === undefined) return null;
  await invoke_host<null>("prepare_backup_target", { path });
  await backup_database_to(path);
  return path;
}
