import { useEffect } from "react";
import { invoke_host } from "@/platform/host";
import { get_centre_folder } from "@/platform/centre_folder";
import { export_results_pack, get_seat_info } from "@/foundation/packs/seat_packs";
import { results_pack_name } from "./centre_folder_files";

/** During an exam the seat's results pack goes to the centre folder this often. */
export const CENTRE_WRITE_INTERVAL_MS = 60_000;

let writing: Promise<boolean> | null = null;

async function write_now(): Promise<boolean> {
  const folder = await get_centre_folder();
  if (folder === null) return false;
  const seat = await get_seat_info();
  const path = await invoke_host<string>("plugin:path|join", { paths: [folder, results_pack_name(seat.seat_id)] });
  await export_results_pack(path);
  return true;
}

/**
 * Writes this seat's results pack to the centre folder, when one is set: true when written. A write asked for
 * while one runs joins it. Never fails: an unreachable folder is tried again at the next write.
 */
export function write_results_to_centre_folder(): Promise<boolean> {
  writing ??= write_now()
    .catch(() => false)
    .finally(() => {
      writing = null;
    });
  return writing;
}

/**
 * While the screen is shown (an exam), the seat's results go to the centre folder once a minute, and once more when
 * it closes (after a submit). The host writes the pack on a thread of its own: no key waits for it.
 */
export function useCentreResultsWriter(active: boolean): void {
  useEffect(() => {
    if (!active) return;
    const timer = setInterval(() => void write_results_to_centre_folder(), CENTRE_WRITE_INTERVAL_MS);
    return () => {
      clearInterval(timer);
      void write_results_to_centre_folder();
    };
  }, [active]);
}
