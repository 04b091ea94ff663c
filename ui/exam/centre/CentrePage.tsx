import { useCallback, useEffect, useState } from "react";
import { error_text } from "@/platform/error_text";
import { AlertBanner } from "@/kit/AlertBanner";
import { Card, CardDescription, CardHeader, CardTitle } from "@/kit/Card";
import { PageShell } from "@/kit/PageShell";
import { useScreenAction } from "@/kit/use_screen_action";
import {
  get_seat_info,
  import_results_packs,
  importing_pack_text,
  list_known_seats,
  pack_import_summary,
  set_seat_name,
  type KnownSeat,
  type SeatInfo,
} from "@/foundation/packs/seat_packs";
import { safe_file_stem } from "@/exam/answer_sheet/safe_file_stem";
import {
  export_pack_with_dialog,
  import_centre_pack_with_dialog,
  pick_results_packs,
} from "@/setup/centre/centre_packs";
import { useCentreFolderActions } from "@/setup/centre/use_centre_folder_actions";
import { CentreFolderPanel } from "./CentreFolderPanel";
import { KnownSeatsTable } from "./KnownSeatsTable";
import { PackActionsCard, type PackAction } from "./PackActionsCard";
import { SeatCard } from "./SeatCard";

/** The admin's view of the centre: this seat, the four pack actions, the centre folder and the seats known here. */
export function CentrePage() {
  const action = useScreenAction();
  const folder = useCentreFolderActions(action);
  const [seat, set_seat] = useState<SeatInfo | null>(null);
  const [seats, set_seats] = useState<KnownSeat[]>([]);
  const [loading, set_loading] = useState(true);
  const [progress, set_progress] = useState<string | null>(null);
  const { setError } = action;

  const load = useCallback(async () => {
    try {
      const [info, known] = await Promise.all([get_seat_info(), list_known_seats()]);
      set_seat(info);
      set_seats(known);
    } catch (failure) {
      setError(`Could not read the seats: ${error_text(failure)}`);
    } finally {
      set_loading(false);
    }
  }, [setError]);

  useEffect(() => {
    void load();
  }, [load]);

  function rename(name: string) {
    void action.run(
      "rename",
      async () => {
        await set_seat_name(name);
        await load();
        return "Seat name saved.";
      },
      { failureLead: "Could not save the seat name: " },
    );
  }

  function run_pack_action(which: PackAction) {
    const seat_stem = safe_file_stem(seat?.seat_name ?? "", "seat");
    const runs: Record<PackAction, () => Promise<string | void>> = {
      "export-centre": async () => {
        const path = await export_pack_with_dialog("centre", "centre.kestopack");
        if (path !== null) return `Centre pack saved to ${path}`;
      },
      "import-centre": async () => {
        const merged = await import_centre_pack_with_dialog();
        if (merged !== null) return `Set-up imported from ${merged.path}`;
      },
      "export-results": async () => {
        const path = await export_pack_with_dialog("results", `results-${seat_stem}.kestopack`);
        if (path !== null) return `Results pack saved to ${path}`;
      },
      "import-results": async () => {
        const paths = await pick_results_packs();
        if (paths.length === 0) return;
        try {
          const imports = await import_results_packs(paths, (number, count) =>
            set_progress(importing_pack_text(number, count)),
          );
          return pack_import_summary(imports);
        } finally {
          set_progress(null);
          await load();
        }
      },
    };
    const leads: Record<PackAction, string> = {
      "export-centre": "Could not export the centre pack: ",
      "import-centre": "Could not import the centre pack: ",
      "export-results": "Could not export the results pack: ",
      "import-results": "Could not import the results packs: ",
    };
    void action.run(which, runs[which], { failureLead: leads[which] });
  }

  const shown_progress = progress ?? folder.progress;
  return (
    <PageShell
      title="Centre"
      subtitle="Carry the set-up to the seats and the results back, by pack files or a shared centre folder."
      backTo="/admin"
      width="64rem"
    >
      <div className="flex flex-col gap-4">
        {action.banners}
        <AlertBanner message={shown_progress} tone="info" />
        <SeatCard seat={seat} busy={action.busy} onRename={rename} />
        <PackActionsCard busy={action.busy} onAction={run_pack_action} />
        <CentreFolderPanel folder={folder} busy={action.busy} />
        <Card className="gap-0 pb-0">
          <CardHeader className="pb-4">
            <CardTitle>Seats known to this PC</CardTitle>
            <CardDescription>The seats whose packs were imported here, the latest pack first.</CardDescription>
          </CardHeader>
          <KnownSeatsTable seats={seats} loading={loading} />
        </Card>
      </div>
    </PageShell>
  );
}
