import { useCallback, useEffect, useState } from "react";
import { error_text } from "@/platform/error_text";
import { get_centre_folder, list_centre_folder, type CentreFolderListing } from "@/platform/centre_folder";

export interface CentreFolderState {
  /** The chosen folder; null when none is set. */
  folder: string | null;
  /** What it holds now, or null while reading, when none is set, or when it could not be read. */
  listing: CentreFolderListing | null;
  /** Why the folder cannot be read now; null while it can (or none is set). */
  unreachable: string | null;
  loading: boolean;
  /** Reads the folder again; answers what it now holds (null as for `listing`). */
  refresh(): Promise<CentreFolderListing | null>;
}

/** Packs arrive in the folder while a screen stays open: it is read again this often. */
export const CENTRE_FOLDER_READ_INTERVAL_MS = 15_000;

/** The centre folder and what it holds, read when the screen opens, every little while, and on request. */
export function useCentreFolder(): CentreFolderState {
  const [folder, set_folder] = useState<string | null>(null);
  const [listing, set_listing] = useState<CentreFolderListing | null>(null);
  const [unreachable, set_unreachable] = useState<string | null>(null);
  const [loading, set_loading] = useState(true);

  const refresh = useCallback(async () => {
    set_loading(true);
    try {
      const chosen = await get_centre_folder();
      set_folder(chosen);
      if (chosen === null) {
        set_listing(null);
        set_unreachable(null);
        return null;
      }
      const now = await list_centre_folder();
      set_listing(now.reachable ? now : null);
      set_unreachable(now.reachable ? null : (now.error ?? "unknown error"));
      return now.reachable ? now : null;
    } catch (failure) {
      set_listing(null);
      set_unreachable(error_text(failure));
      return null;
    } finally {
      set_loading(false);
    }
  }, []);

  useEffect(() => {
    void refresh();
    const timer = setInterval(() => void refresh(), CENTRE_FOLDER_READ_INTERVAL_MS);
    return () => clearInterval(timer);
  }, [refresh]);

  return { folder, listing, unreachable, loading, refresh };
}
