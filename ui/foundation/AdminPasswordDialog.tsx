import { useRef, useState, type FormEvent } from "react";
import { LockIcon } from "lucide-react";
import { verify_admin_password } from "./admin_credentials";
import { AlertBanner } from "@/kit/AlertBanner";
import { useBusyAction } from "@/kit/use_busy_action";
import { error_text } from "@/platform/error_text";
import { Button } from "@/kit/Button";
import { Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle } from "@/kit/Dialog";
import { Input } from "@/kit/Input";

export interface AdminPasswordDialogProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  title?: string;
  description: string;
  confirmLabel?: string;
  /** Runs once the password is right; the dialog closes after it. */
  onConfirmed: () => void | Promise<void>;
}

export const WRONG_ADMIN_PASSWORD_MESSAGE = "Wrong admin password.";

export function AdminPasswordDialog({
  open,
  onOpenChange,
  title = "Admin password required",
  description,
  confirmLabel = "Continue",
  onConfirmed,
}: AdminPasswordDialogProps) {
  const [password, set_password] = useState("");
  const [message, set_message] = useState<string | null>(null);
  const [was_open, set_was_open] = useState(open);
  const { busy, run, guard_open_change } = useBusyAction();
  const field = useRef<HTMLInputElement>(null);

  // Every opening starts with an empty field and no old message.
  if (open !== was_open) {
    set_was_open(open);
    if (open) {
      set_password("");
      set_message(null);
    }
  }

  const request_open_change = guard_open_change(onOpenChange);

  function submit(event: FormEvent) {
    event.preventDefault();
    if (password === "") return;
    void run(async () => {
      set_message(null);
      try {
        // Checked exactly as typed: a trailing space is part of the password.
        if (!(await verify_admin_password(password))) {
          set_message(WRONG_ADMIN_PASSWORD_MESSAGE);
          return;
        }
        await onConfirmed();
        onOpenChange(false);
      } catch (failure) {
        set_message(error_text(failure));
      }
    });
  }

  return (
    <Dialog open={open} onOpenChange={request_open_change}>
      <DialogContent
        onOpenAutoFocus={(event) => {
          event.preventDefault();
          field.current?.focus();
        }}
      >
        <form onSubmit={submit} className="grid gap-4">
          <DialogHeader>
            <DialogTitle className="flex items-center gap-2">
              <LockIcon className="size-4" aria-hidden />
              {title}
            </DialogTitle>
            <DialogDescription>{description}</DialogDescription>
          </DialogHeader>
          <AlertBanner message={message} />
          <Input
            ref={field}
            type="password"
            placeholder="Admin password"
            aria-label="Admin password"
            autoComplete="off"
            value={password}
            onChange={(event) => set_password(event.target.value)}
          />
          <DialogFooter>
            <Button type="button" variant="outline" disabled={busy} onClick={() => request_open_change(false)}>
              Cancel
            </Button>
            <Button type="submit" disabled={busy || password === ""}>
              {confirmLabel}
            </Button>
          </DialogFooter>
        </form>
      </DialogContent>
    </Dialog>
  );
}
