import { useState, type FormEvent } from "react";
import { useNavigate } from "react-router";
import { ShieldCheckIcon } from "lucide-react";
import { ADMIN_USERNAME, check_admin_login } from "@/foundation/admin_credentials";
import { AlertBanner } from "@/kit/AlertBanner";
import { error_text } from "@/platform/error_text";
import { ForgotAdminPasswordDialog } from "./ForgotAdminPasswordDialog";
import { FormField } from "@/kit/FormField";
import { Button } from "@/kit/Button";
import { Card, CardContent, CardDescription, CardHeader, CardTitle } from "@/kit/Card";
import { PageShell } from "@/kit/PageShell";
import { useSession } from "@/foundation/session";

export const WRONG_CREDENTIALS_MESSAGE = "Wrong username or password.";

/** Signs the admin in; a login with the default password leads to the forced password change. */
export function AdminLoginPage() {
  const { loginAdmin } = useSession();
  const navigate = useNavigate();
  const [username, set_username] = useState(ADMIN_USERNAME);
  const [password, set_password] = useState("");
  const [message, set_message] = useState<string | null>(null);
  const [busy, set_busy] = useState(false);
  const [recovery_open, set_recovery_open] = useState(false);

  async function submit(event: FormEvent) {
    event.preventDefault();
    if (busy || username === "" || password === "") return;
    set_busy(true);
    set_message(null);
    try {
      const result = await check_admin_login(username, password);
      if (!result.ok) {
        set_message(WRONG_CREDENTIALS_MESSAGE);
        return;
      }
      loginAdmin(result.mustChangePassword);
      navigate(result.mustChangePassword ? "/admin/change-password" : "/admin", { replace: true });
    } catch (failure) {
      set_message(`Could not log in: ${error_text(failure)}`);
    } finally {
      set_busy(false);
    }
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
            <AlertBanner message={message} />
            <FormField
              id="admin-username"
              label="Username"
              type="text"
              autoComplete="username"
              value={username}
              onChange={(event) => set_username(event.target.value)}
            />
            <FormField
              id="admin-password"
              label="Password"
              type="password"
              autoComplete="current-password"
              autoFocus
              value={password}
              onChange={(event) => set_password(event.target.value)}
            />
            <Button type="submit" className="w-full" disabled={busy || username === "" || password === ""}>
              Log in
            </Button>
            <Button type="button" variant="link" className="w-full" onClick={() => set_recovery_open(true)}>
              Forgot password?
            </Button>
          </form>
        </CardContent>
      </Card>
      <ForgotAdminPasswordDialog open={recovery_open} onOpenChange={set_recovery_open} onReset={reset_redeemed} />
    </PageShell>
  );
}
