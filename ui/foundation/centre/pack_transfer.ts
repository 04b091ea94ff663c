import { invoke_host } from "@/platform/host";

/** What merging one results pack did here. */
export interface PackMerge {
  results: number;
  doubled: number;
  replaced: number;
}

// The host writes, checks and merges packs: the page names only the file, which a dialog returned.
export async function export_centre_pack(path: string): Promise<void> {
  await invoke_host("plugin:packs|export_centre_pack", { path });
}

export async function export_results_pack(path: string): Promise<void> {
  await invoke_host("plugin:packs|export_results_pack", { path });
}

export async function import_centre_pack(path: string): Promise<void> {
  await invoke_host("plugin:packs|import_centre_pack", { path });
}

export async function import_results_pack(path: string): Promise<PackMerge> {
  const merged = await invoke_host<Partial<PackMerge>>("plugin:packs|import_results_pack", { path });
  return { results: merged.results ?? 0, doubled: merged.doubled ?? 0, replaced: merged.replaced ?? 0 };
}
