import { invoke_host } from "./host";

export interface FileFilter {
  name: string;
  extensions: string[];
}

export interface SaveTarget {
  defaultName: string;
  filter?: FileFilter;
}

function ask_save_path({ defaultName, filter }: SaveTarget): Promise<string | null> {
  const options: { defaultPath: string; filters?: FileFilter[] } = { defaultPath: defaultName };
  if (filter) options.filters = [filter];
  return invoke_host<string | null>("plugin:dialog|save", { options });
}

/** Asks for a target with the host's save dialog and writes the bytes there; null when cancelled. */
export async function save_bytes_with_dialog(
  bytes: Uint8Array | ArrayBuffer,
  target: SaveTarget,
): Promise<string | null> {
  const body = bytes instanceof Uint8Array ? bytes : new Uint8Array(bytes);
  const path = await ask_save_path(target);
  if (path === null || path === undefined) return null;
  await invoke_host<null>("plugin:fs|write_file", body, { headers: { path: encodeURIComponent(path) } });
  return path;
}

/** Asks for the backup's target path; writes nothing. */
export function pick_backup_path(target: SaveTarget): Promise<string | null> {
  return ask_save_path(target);
}
