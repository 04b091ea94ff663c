import { Fragment, useEffect, useRef, useState, type FormEvent } from "react";
import { CopyIcon, KeyRoundIcon } from "lucide-react";
import { WorkingIcon } from "@/kit/WorkingIcon";
import { redeem_admin_reset, request_admin_reset, type AdminResetRequestResult } from "@/foundation/admin_reset";
import { AlertBanner } from "@/kit/AlertBanner";
import { useBusyAction } from "@/kit/use_busy_action";
import { copy_to_clipboard } from "@/platform/clipboard";
import { error_text } from "@/platform/error_text";
import { Button } from "@/kit/Button";
import { Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle } from "@/kit/Dialog";
import { Label } from "@/kit/Label";
import { Textarea } from "@/kit/Textarea";

/** Where the admin sends the request code to get a reset code back. */
export const SUPPORT_CONTACT = "support@kestotypingtool.com";

export interface ForgotAdminPasswordDialogProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  /** Called after the host accepted a reset code; the dialog has closed by then. */
  onReset: () => void;
}

/** A grouped code that wraps only after a hyphen, so no group is split where it could be misread. */
function BreakAtHyphens({ code }: { code: string }) {
  const groups = code.split("-");
  return groups.map((group, i) => {
    const last = i === groups.length - 1;
    return (
      <Fragment key={i}>
        <span className="whitespace-nowrap">{last ? group : `${group}-`}</span>
        {!last && <wbr />}
      </Fragment>
    );
  });
}

function clipboard_text({ request_code, machine_id }: AdminResetRequestResult): string {
  return `Request code: ${request_code}\nMachine ID: ${machine_id}`;
}

function RequestCodeBox({
  request,
  copied,
  onCopy,
}: {
  request: AdminResetRequestResult | null;
  copied: boolean;
  onCopy: () => void;
}) {
  return (
    <div className="grid gap-2 rounded-lg bg-muted px-4 py-3">
      <span className="text-xs font-medium text-muted-foreground">Request code</span>
      {request ? (
        <>
          <div className="flex items-center justify-between gap-3">
            <code data-testid="request-code" className="font-mono text-lg font-bold tracking-widest select-all">
              <BreakAtHyphens code={request.request_code} />
            </code>
            <Button type="button" variant="outline" size="sm" onClick={onCopy}>
              <CopyIcon />
              {copied ? "Copied" : "Copy"}
            </Button>
          </div>
          <span className="text-xs text-muted-foreground">Machine ID: {request.machine_id}</span>
        </>
      ) : (
        <WorkingIcon role="status" aria-label="Loading" className="size-5 text-muted-foreground" />
      )}
    </div>
  );
}

/** Offline recovery: shows this computer's request code and redeems the reset code that support sends back. */
export function ForgotAdminPasswordDialog({ open, onOpenChange, onReset }: ForgotAdminPasswordDialogProps) {
  // The request result outlives a closing: it shows again at the next opening until the new answer arrives.
  const [request, set_request] = useState<AdminResetRequestResult | null>(null);
  const [code, set_code] = useState("");
  const [message, set_message] = useState<string | null>(null);
  const [copied, set_copied] = useState(false);
  const { busy, run, guard_open_change } = useBusyAction();
  const opening = useRef(0);

  useEffect(() => {
    if (!open) return;
    const this_opening = ++opening.current;
    set_code("");
    set_message(null);
    set_copied(false);
    request_admin_reset().then(
      (result) => {
        if (opening.current === this_opening) set_request(result);
      },
      (failure: unknown) => {
        if (opening.current === this_opening) set_message(`Could not make a request code: ${error_text(failure)}`);
      },
    );
  }, [open]);

  const request_open_change = guard_open_change(onOpenChange);

  async function copy() {
    if (!request) return;
    set_copied(await copy_to_clipboard(clipboard_text(request)));
  }

  function submit(event: FormEvent) {
    event.preventDefault();
    if (!request || code.trim() === "") return;
    void run(async () => {
      set_message(null);
      try {
        // Sent exactly as typed: the host decides what of it counts.
        await redeem_admin_reset(code);
        onOpenChange(false);
        onReset();
      } catch (failure) {
        set_message(error_text(failure));
      }
    });
  }

  return (
    <Dialog open={open} onOpenChange={request_open_change}>
      <DialogContent className="sm:max-w-lg">
        <form onSubmit={submit} className="grid gap-4">
          <DialogHeader>
            <DialogTitle className="flex items-center gap-2">
              <KeyRoundIcon className="size-4" aria-hidden />
              Forgot admin password
            </DialogTitle>
            <DialogDescription>
              Send the request code below to <strong>{SUPPORT_CONTACT}</strong>. You will get a reset code that works
              only on this computer, once. Your tests, candidates and results are not touched.
            </DialogDescription>
          </DialogHeader>
          <AlertBanner message={message} />
          <RequestCodeBox request={request} copied={copied} onCopy={copy} />
          <div className="grid gap-2">
            <Label htmlFor="admin-reset-code">Reset code</Label>
            <Textarea
              id="admin-reset-code"
              rows={3}
              className="font-mono"
              placeholder="Paste the reset code you received"
              value={code}
              onChange={(event) => set_code(event.target.value)}
            />
          </div>
          <DialogFooter>
            <Button type="button" variant="outline" disabled={busy} onClick={() => request_open_change(false)}>
              Close
            </Button>
            <Button type="submit" disabled={busy || !request || code.trim() === ""}>
              Reset password
            </Button>
          </DialogFooter>
        </form>
      </DialogContent>
    </Dialog>
  );
}
