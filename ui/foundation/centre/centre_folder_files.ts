import type { CentreFolderFile } from "@/platform/centre_folder";

/** The set-up the admin's PC puts in the centre folder for the seats. */
export const CENTRE_PACK_NAME = "centre.kestopack";

const RESULTS_PACK = /^results-([0-9a-f]{32})\.kestopack$/;
const MOVE_NOTICE = /^moved-([0-9a-f]{32})\.kestomove$/;

/** Each seat writes its results to one file of its own in the centre folder, replaced every time. */
export function results_pack_name(seat_id: string): string {
  return `results-${seat_id}.kestopack`;
}

/** The notice a spare seat leaves when it takes over an attempt: the attempt's session is named by its global id. */
export function move_notice_name(session_global_id: string): string {
  return `moved-${session_global_id}.kestomove`;
}

/** The results packs of seats other than `own_seat_id`, each seat's one file. */
export function results_packs_of_other_seats(
  files: readonly CentreFolderFile[],
  own_seat_id: string,
): CentreFolderFile[] {
  return files.filter((file) => {
    const seat = RESULTS_PACK.exec(file.name)?.[1];
    return seat !== undefined && seat !== own_seat_id;
  });
}

/** The global ids of the sessions that moved to another seat. */
export function moved_session_ids(files: readonly CentreFolderFile[]): string[] {
  return files.flatMap((file) => MOVE_NOTICE.exec(file.name)?.[1] ?? []);
}

export function centre_pack_in(files: readonly CentreFolderFile[]): CentreFolderFile | null {
  return files.find((file) => file.name === CENTRE_PACK_NAME) ?? null;
}
