import { useState } from "react";
import { useNavigate } from "react-router";
import { BookOpenIcon, LoaderCircleIcon, LockIcon, SaveIcon } from "lucide-react";
import { AdminPasswordDialog } from "@/foundation/AdminPasswordDialog";
import { AlertBanner } from "@/kit/AlertBanner";
import { ConfirmDialog } from "@/kit/ConfirmDialog";
import { back_up_database } from "@/foundation/database_backup";
import { error_text } from "@/platform/error_text";
import { useInstalledInfo } from "@/foundation/update/installed_info";
import { Button } from "@/kit/Button";
import { Card, CardContent, CardDescription, CardHeader, CardTitle } from "@/kit/Card";
import { clear_practice_history, reset_all_data } from "@/foundation/migrations";
import { LOGOUT_STATE } from "@/platform/navigation_state";
import { PageShell } from "@/kit/PageShell";
import { PRODUCT_TITLE } from "@/platform/product";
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

  const [unlocked, set_unlocked] = useState(is_admin);
  const [unlock_open, set_unlock_open] = useState(false);
  const [working, set_working] = useState<AppSettings>(settings);
  const [followed, set_followed] = useState<AppSettings>(settings);
  const [saving, set_saving] = useState(false);
  const [backing_up, set_backing_up] = useState(false);
  const [clear_open, set_clear_open] = useState(false);
  const [error, set_error] = useState<string | null>(null);
  const [success, set_success] = useState<string | null>(null);

  // The working copy follows the current settings whenever they change (a save, a reset).
  if (followed !== settings) {
    set_followed(settings);
    set_working(settings);
  }
  const dirty = settings_differ(working, settings);

  function clear_messages() {
    set_error(null);
    set_success(null);
  }

  async function save() {
    set_saving(true);
    clear_messages();
    const record = settings_to_save(working);
    try {
      await updateSettings(record);
      set_working(record);
      set_success("Settings saved.");
    } catch (failure) {
      set_error(`Could not save settings: ${error_text(failure)}`);
    } finally {
      set_saving(false);
    }
  }

  async function back_up() {
    clear_messages();
    set_backing_up(true);
    try {
      const path = await back_up_database();
      if (path !== null) set_success(`Backup saved to ${path}`);
    } catch (failure) {
      set_error(`Backup failed: ${error_text(failure)}`);
    } finally {
      set_backing_up(false);
    }
  }

  // Leaves the other banner as it was.
  async function clear_history() {
    try {
      await clear_practice_history();
      set_success("Practice history cleared.");
    } catch (failure) {
      set_error(`Could not clear practice history: ${error_text(failure)}`);
    }
    set_clear_open(false);
  }

  async function reset_software() {
    clear_messages();
    try {
      await reset_all_data();
      await updateSettings(await load_settings());
      navigate("/", { replace: true, state: LOGOUT_STATE });
    } catch (failure) {
      set_error(`Reset failed: ${error_text(failure)}`);
    }
  }

  return (
    <PageShell
      title="Settings"
      subtitle="These apply to every test and practice session on this computer."
      backTo={is_admin ? "/admin" : "/"}
      width="48rem"
    >
      <div className="flex flex-col gap-4">
        <AlertBanner message={error} onDismiss={() => set_error(null)} />
        <AlertBanner message={success} tone="success" onDismiss={() => set_success(null)} />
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
              onChange={(change) => set_working((current) => ({ ...current, ...change }))}
            />
            <div className="flex justify-end gap-2">
              <Button type="button" variant="outline" disabled={!dirty || saving} onClick={() => set_working(settings)}>
                Discard changes
              </Button>
              <Button type="button" disabled={!dirty || saving} onClick={() => void save()}>
                {saving ? <LoaderCircleIcon className="animate-spin" /> : <SaveIcon />}
                Save settings
              </Button>
            </div>
            <SettingsDataCard
              databasePath={installed.databasePath}
              backingUp={backing_up}
              hasAdminSession={is_admin}
              onBackup={() => void back_up()}
              onExportResults={() => navigate("/reports")}
              onClearHistory={() => set_clear_open(true)}
            />
            <ResetSoftwareCard onReset={reset_software} />
          </>
        ) : (
          <Card>
            <CardHeader>
              <CardTitle>Admin settings</CardTitle>
              <CardDescription>Preferences, backup and reset software need the admin password.</CardDescription>
            </CardHeader>
            <CardContent>
              <Button type="button" variant="outline" onClick={() => set_unlock_open(true)}>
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
        open={unlock_open}
        onOpenChange={set_unlock_open}
        description="Enter the admin password to change preferences, back up or reset the software."
        confirmLabel="Unlock"
        onConfirmed={() => set_unlocked(true)}
      />
      <ConfirmDialog
        open={clear_open}
        onOpenChange={set_clear_open}
        title="Clear practice history?"
        description="All saved practice sessions will be deleted. Exam results are not affected."
        confirmLabel="Clear history"
        destructive
        onConfirm={clear_history}
      />
    </PageShell>
  );
}
