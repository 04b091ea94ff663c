import { useState, type FormEvent } from "react";
import { useNavigate } from "react-router";
import { KeyRoundIcon } from "lucide-react";
import { set_admin_password } from "@/foundation/admin_credentials";
import { FormField } from "@/kit/FormField";
import { Button } from "@/kit/Button";
import { Card, CardContent, CardDescription, CardHeader, CardTitle } from "@/kit/Card";
import { PageShell } from "@/kit/PageShell";
import { useSession } from "@/foundation/session";
import { useScreenAction } from "@/kit/use_screen_action";

export const PASSWORDS_DIFFER_MESSAGE = "The two passwords do not match.";

const FORCED_DESCRIPTION = "Choose your own admin password before continuing. At least 4 characters.";
const VOLUNTARY_DESCRIPTION = "At least 4 characters. Keep it safe: it also unlocks reset and leaving a finished test.";

/** Sets a new admin password; forced after a default login or a recovery, else reached from the dashboard. */
export function ChangeAdminPasswordPage() {
  const { session, passwordChanged } = useSession();
  const navigate = useNavigate();
  const [password, setPassword] = useState("");
  const [confirmation, setConfirmation] = useState("");
  // A short form: its one message stays until the next attempt.
  const action = useScreenAction({ dismissible: false });

  const forced = session.role === "admin" && session.mustChangePassword;

  async function submit(event: FormEvent) {
    event.preventDefault();
    if (action.busy || password === "" || confirmation === "") return;
    if (password !== confirmation) {
      action.setError(PASSWORDS_DIFFER_MESSAGE);
      return;
    }
    await action.run("save", async () => {
      await set_admin_password(password);
      passwordChanged();
      navigate("/admin", { replace: true });
    });
  }

  return (
    <PageShell
      title={forced ? "Set a new admin password" : "Change admin password"}
      backTo={forced ? undefined : "/admin"}
      showLogout={forced}
      width="28rem"
    >
      <Card>
        <CardHeader>
          <CardTitle className="flex items-center gap-2">
            <KeyRoundIcon className="size-5" aria-hidden />
            New password
          </CardTitle>
          <CardDescription>{forced ? FORCED_DESCRIPTION : VOLUNTARY_DESCRIPTION}</CardDescription>
        </CardHeader>
        <CardContent>
          <form onSubmit={submit} className="grid gap-4">
            {action.banners}
            <FormField
              id="new-admin-password"
              label="New password"
              type="password"
              autoComplete="new-password"
              autoFocus
              value={password}
              onChange={(event) => setPassword(event.target.value)}
            />
            <FormField
              id="confirm-admin-password"
              label="Confirm new password"
              type="password"
              autoComplete="new-password"
              value={confirmation}
              onChange={(event) => setConfirmation(event.target.value)}
            />
            <Button type="submit" className="w-full" disabled={action.busy || password === "" || confirmation === ""}>
              Save password
            </Button>
          </form>
        </CardContent>
      </Card>
    </PageShell>
  );
}
