import { invoke_host } from "./host";
import type { FileFilter } from "./save_file";

export interface OpenTarget {
  /** The dialog's title. */
  title?: string;
  filter?: FileFilter;
}

interface OpenOptions {
  title?: string;
  filters?: FileFilter[];
  multiple?: boolean;
  directory?: boolean;
}

function options_of({ title, filter }: OpenTarget): OpenOptions {
  const options: OpenOptions = {};
  if (title) options.title = title;
  if (filter) options.filters = [filter];
  return options;
}

/** Asks for one or more files with the host's open dialog; an empty list when cancelled. */
export async function pick_files(target: OpenTarget): Promise<string[]> {
  const chosen = await invoke_host<string[] | string | null>("plugin:dialog|open", {
    options: { ...options_of(target), multiple: true },
  });
  if (chosen === null || chosen === undefined) return [];
  return Array.isArray(chosen) ? chosen : [chosen];
}

/** Asks for one file with the host's open dialog; null when cancelled. */
export function pick_file(target: OpenTarget): Promise<string | null> {
  return invoke_host<string | null>("plugin:dialog|open", { options: options_of(target) });
}

/** Asks for a folder with the host's folder dialog; null when cancelled. */
export function pick_folder(title?: string): Promise<string | null> {
  return invoke_host<string | null>("plugin:dialog|open", { options: { ...options_of({ title }), directory: true } });
}
