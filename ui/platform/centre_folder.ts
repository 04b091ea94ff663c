import { invoke_host } from "./host";

export interface CentreFolderFile {
  name: string;
  path: string;
  size: number;
  /** When the file was last written, ISO-8601 UTC. */
  modified_at: string;
}

export interface CentreFolderListing {
  path: string;
  /** False when the folder cannot be read now (a share gone, a stick pulled out); `error` then says why. */
  reachable: boolean;
  error?: string;
  /** The packs and move notices directly in the folder; nothing else of it. */
  files: CentreFolderFile[];
}

/** The centre folder this PC uses, or null when none is set. */
export async function get_centre_folder(): Promise<string | null> {
  const { path } = await invoke_host<{ path: string | null }>("plugin:centre|folder");
  return path;
}

/** Makes a folder the folder dialog just returned the centre folder; null forgets it. */
export async function set_centre_folder(path: string | null): Promise<void> {
  await invoke_host<null>("plugin:centre|set_folder", { path });
}

/** What the centre folder holds now; fails only when no folder is set. */
export function list_centre_folder(): Promise<CentreFolderListing> {
  return invoke_host<CentreFolderListing>("plugin:centre|list");
}

/** Leaves an empty file named `name` in the centre folder: its name is the message. */
export async function write_centre_notice(name: string): Promise<void> {
  await invoke_host<null>("plugin:centre|write_notice", { name });
}
