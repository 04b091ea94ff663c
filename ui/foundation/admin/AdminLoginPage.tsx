import { useState, type FormEvent } from "react";
import { useNavigate } from "react-router";
import { ShieldCheckIcon } from "lucide-react";
import { ADMIN_USERNAME, check_admin_login } from "@/foundation/admin_credentials";
import { ForgotAdminPasswordDialog } from "./ForgotAdminPasswordDialog";
import { FormField } from "@/kit/FormField";
import { Button } from "@/kit/Button";
import { Card, CardContent, CardDescription, CardHeader, CardTitle } from "@/kit/Card";
import { PageShell } from "@/kit/PageShell";
import { useSession } from "@/foundation/session";
import { useScreenAction } from "@/kit/use_screen_action";

export const WRONG_CREDENTIALS_MESSAGE = "Wrong username or password.";

/** Signs the admin in; a login with the default password leads to the forced password change. */
export function AdminLoginPage() {
  const { loginAdmin } = useSession();
  const navigate = useNavigate();
  const [username, setUsername] = useState(ADMIN_USERNAME);
  const [password, setPassword] = useState("");
  const [recoveryOpen, setRecoveryOpen] = useState(false);
  // A short form: its one message stays until the next attempt.
  const action = useScreenAction({ dismissible: false });

  async function submit(event: FormEvent) {
    event.preventDefault();
    if (action.busy || username === "" || password === "") return;
    await action.run(
      "login",
      async () => {
        const result = await check_admin_login(username, password);
        if (!result.ok) {
          action.setError(WRONG_CREDENTIALS_MESSAGE);
          return;
        }
        loginAdmin(result.mustChangePassword);
        navigate(result.mustChangePassword ? "/admin/change-password" : "/admin", { replace: true });
      },
      { failureLead: "Could not log in: " },
    );
  }

  function reset_redeemed() {
    loginAdmin(true);
    navigate("/admin/change-password", { replace: true });
  }

  return (
    <PageShell title="Admin login" backTo="/" backLabel="Home" width="28rem">
      <Card>
        <CardHeader>
          <CardTitle className="flex items-center gap-2">
            <ShieldCheckIcon className="size-5" aria-hidden />
            Sign in
          </CardTitle>
          <CardDescription>First time? Use username admin and password quill, then set a new password.</CardDescription>
        </CardHeader>
        <CardContent>
          <form onSubmit={submit} className="grid gap-4">
            {action.banners}
            <FormField
              id="admin-username"
              label="Username"
              type="text"
              autoComplete="username"
              value={username}
              onChange={(event) => setUsername(event.target.value)}
            />
            <FormField
              id="admin-password"
              label="Password"
              type="password"
              autoComplete="current-password"
              autoFocus
              value={password}
              onChange={(event) => setPassword(event.target.value)}
            />
            <Button type="submit" className="w-full" disabled={action.busy || username === "" || password === ""}>
              Log in
            </Button>
            <Button type="button" variant="link" className="w-full" onClick={() => setRecoveryOpen(true)}>
              Forgot password?
            </Button>
          </form>
        </CardContent>
      </Card>
      <ForgotAdminPasswordDialog open={recoveryOpen} onOpenChange={setRecoveryOpen} onReset={reset_redeemed} />
    </PageShell>
  );
}
