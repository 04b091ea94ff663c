import { useEffect, useState } from "react";
import { invoke_host } from "@/platform/host";
import type { ScreenAction } from "@/kit/use_screen_action";
import {
  export_centre_pack,
  get_seat_info,
  import_results_packs,
  importing_pack_text,
  pack_import_summary,
} from "@/foundation/packs/seat_packs";
import { useCentreFolder, type CentreFolderState } from "@/foundation/centre/use_centre_folder";
import {
  CENTRE_PACK_NAME,
  centre_pack_in,
  results_packs_of_other_seats,
} from "@/foundation/centre/centre_folder_files";
import { read_centre_pack_seen, write_centre_pack_seen } from "@/foundation/centre/centre_pack_seen";
import { apply_move_notices } from "@/foundation/centre/move_notices";
import { take_centre_pack } from "./centre_packs";

export interface CentreFolderActions {
  centre: CentreFolderState;
  /** This seat's id, once read. */
  seatId: string | null;
  /** How many results packs of other seats the folder holds. */
  resultsPacks: number;
  /** The folder holds a centre pack newer than the one this PC last took or put there. */
  newerSetup: boolean;
  /** "Importing pack N of M" while results are collected. */
  progress: string | null;
  collect(): Promise<boolean>;
  updateSetup(): Promise<boolean>;
  publishSetup(): Promise<boolean>;
}

/** What a PC does with the centre folder: collect the seats' results, take or put the set-up. */
export function useCentreFolderActions(action: ScreenAction): CentreFolderActions {
  const centre = useCentreFolder();
  const [seat_id, set_seat_id] = useState<string | null>(null);
  const [seen, set_seen] = useState<string | null>(null);
  const [progress, set_progress] = useState<string | null>(null);

  useEffect(() => {
    // Neither is needed to show the screen: without them the folder's offers wait.
    void (async () => {
      try {
        set_seat_id((await get_seat_info()).seat_id);
        set_seen(await read_centre_pack_seen());
      } catch {
        // the offers stay hidden
      }
    })();
  }, []);

  const files = centre.listing?.files ?? [];
  const results_packs = seat_id === null ? [] : results_packs_of_other_seats(files, seat_id);
  const centre_pack = centre_pack_in(files);

  const collect = () =>
    action.run(
      "collect",
      async () => {
        try {
          const outcomes = await import_results_packs(
            results_packs.map((file) => file.path),
            (number, count) => set_progress(importing_pack_text(number, count)),
          );
          await apply_move_notices(files);
          return pack_import_summary(outcomes);
        } finally {
          set_progress(null);
          await centre.refresh();
        }
      },
      { failureLead: "Could not collect results: " },
    );

  const updateSetup = () =>
    action.run(
      "update-setup",
      async () => {
        if (!centre_pack) return;
        await take_centre_pack(centre_pack.path);
        await write_centre_pack_seen(centre_pack.modified_at);
        set_seen(centre_pack.modified_at);
        return "Set-up updated from the centre folder.";
      },
      { failureLead: "Could not update the set-up: " },
    );

  const publishSetup = () =>
    action.run(
      "publish-setup",
      async () => {
        if (centre.folder === null) return;
        const path = await invoke_host<string>("plugin:path|join", { paths: [centre.folder, CENTRE_PACK_NAME] });
        await export_centre_pack(path);
        // This PC's own set-up is no newer set-up for it.
        const written = centre_pack_in((await centre.refresh())?.files ?? []);
        if (written) await write_centre_pack_seen(written.modified_at);
        return `Centre pack saved to ${path}`;
      },
      { failureLead: "Could not save the centre pack: " },
    );

  return {
    centre,
    seatId: seat_id,
    resultsPacks: results_packs.length,
    newerSetup: centre_pack !== null && (seen === null || centre_pack.modified_at > seen),
    progress,
    collect,
    updateSetup,
    publishSetup,
  };
}
