import { useState } from "react";
import { useNavigate } from "react-router";
import { BookOpenIcon, LockIcon, SaveIcon } from "lucide-react";
import { WorkingIcon } from "@/kit/WorkingIcon";
import { AdminPasswordDialog } from "@/foundation/AdminPasswordDialog";
import { ConfirmDialog } from "@/kit/ConfirmDialog";
import { back_up_database } from "@/foundation/database_backup";
import { useInstalledInfo } from "@/foundation/update/installed_info";
import { Button } from "@/kit/Button";
import { Card, CardContent, CardDescription, CardHeader, CardTitle } from "@/kit/Card";
import { clear_practice_history, reset_all_data } from "@/foundation/migrations";
import { LOGOUT_STATE } from "@/platform/navigation_state";
import { PageShell } from "@/kit/PageShell";
import { useScreenAction } from "@/kit/use_screen_action";
import { PRODUCT_TITLE } from "@/platform/product";
import { CentreFolderCard } from "./CentreFolderCard";
import { ResetSoftwareCard } from "./ResetSoftwareCard";
import { useSession } from "@/foundation/session";
import { load_settings, useSettings, type AppSettings } from "./settings";
import { SettingsDataCard } from "./SettingsDataCard";
import { settings_differ, settings_to_save } from "./settings_form";
import { SettingsPreferenceCards } from "./SettingsPreferenceCards";
import { SoftwareUpdateCard } from "./SoftwareUpdateCard";

/** The institute's preferences and the care of the database; most of it waits for the admin password. */
export function SettingsPage() {
  const { settings, updateSettings } = useSettings();
  const { session } = useSession();
  const navigate = useNavigate();
  const installed = useInstalledInfo();
  const is_admin = session.role === "admin";

  const [unlocked, setUnlocked] = useState(is_admin);
  const [unlockOpen, setUnlockOpen] = useState(false);
  const [working, setWorking] = useState<AppSettings>(settings);
  const [followed, setFollowed] = useState<AppSettings>(settings);
  const [clearOpen, setClearOpen] = useState(false);
  const action = useScreenAction();
  const saving = action.running === "save";

  // The working copy follows the current settings whenever they change (a save, a reset).
  if (followed !== settings) {
    setFollowed(settings);
    setWorking(settings);
  }
  const dirty = settings_differ(working, settings);

  function save() {
    const record = settings_to_save(working);
    return action.run(
      "save",
      async () => {
        await updateSettings(record);
        setWorking(record);
        return "Settings saved.";
      },
      { failureLead: "Could not save settings: " },
    );
  }

  function back_up() {
    return action.run(
      "backup",
      async () => {
        const path = await back_up_database();
        if (path !== null) return `Backup saved to ${path}`;
      },
      { failureLead: "Backup failed: " },
    );
  }

  // Leaves the other banner as it was.
  async function clear_history() {
    await action.run(
      "clear-history",
      async () => {
        await clear_practice_history();
        return "Practice history cleared.";
      },
      { failureLead: "Could not clear practice history: ", keepMessages: true },
    );
    setClearOpen(false);
  }

  async function reset_software() {
    await action.run(
      "reset",
      async () => {
        await reset_all_data();
        await updateSettings(await load_settings());
        navigate("/", { replace: true, state: LOGOUT_STATE });
      },
      { failureLead: "Reset failed: " },
    );
  }

  return (
    <PageShell
      title="Settings"
      subtitle="These apply to every test and practice session on this computer."
      backTo={is_admin ? "/admin" : "/"}
      width="48rem"
    >
      <div className="flex flex-col gap-4">
        {action.banners}
        <Card>
          <CardHeader>
            <CardTitle>User manual</CardTitle>
            <CardDescription>
              How to set up a test, register candidates, run the exam and print results.
            </CardDescription>
          </CardHeader>
          <CardContent>
            <Button type="button" variant="outline" onClick={() => navigate("/manual")}>
              <BookOpenIcon />
              Open manual
            </Button>
          </CardContent>
        </Card>
        <SoftwareUpdateCard hasAdminSession={is_admin} installedVersion={installed.version} />
        {unlocked ? (
          <>
            <SettingsPreferenceCards
              working={working}
              onChange={(change) => setWorking((current) => ({ ...current, ...change }))}
            />
            <div className="flex justify-end gap-2">
              <Button type="button" variant="outline" disabled={!dirty || saving} onClick={() => setWorking(settings)}>
                Discard changes
              </Button>
              <Button type="button" disabled={!dirty || saving} onClick={() => void save()}>
                {saving ? <WorkingIcon /> : <SaveIcon />}
                Save settings
              </Button>
            </div>
            <SettingsDataCard
              databasePath={installed.databasePath}
              backingUp={action.running === "backup"}
              hasAdminSession={is_admin}
              onBackup={() => void back_up()}
              onExportResults={() => navigate("/reports")}
              onClearHistory={() => setClearOpen(true)}
            />
            <CentreFolderCard />
            <ResetSoftwareCard onReset={reset_software} />
          </>
        ) : (
          <Card>
            <CardHeader>
              <CardTitle>Admin settings</CardTitle>
              <CardDescription>Preferences, backup and reset software need the admin password.</CardDescription>
            </CardHeader>
            <CardContent>
              <Button type="button" variant="outline" onClick={() => setUnlockOpen(true)}>
                <LockIcon />
                Unlock
              </Button>
            </CardContent>
          </Card>
        )}
        <p className="text-center text-xs text-muted-foreground">
          {PRODUCT_TITLE}
          {installed.version && ` v${installed.version}`}
        </p>
      </div>
      <AdminPasswordDialog
        open={unlockOpen}
        onOpenChange={setUnlockOpen}
        description="Enter the admin password to change preferences, back up or reset the software."
        confirmLabel="Unlock"
        onConfirmed={() => setUnlocked(true)}
      />
      <ConfirmDialog
        open={clearOpen}
        onOpenChange={setClearOpen}
        title="Clear practice history?"
        description="All saved practice sessions will be deleted. Exam results are not affected."
        confirmLabel="Clear history"
        destructive
        onConfirm={clear_history}
      />
    </PageShell>
  );
}
