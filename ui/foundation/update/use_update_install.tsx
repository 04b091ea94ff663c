import { useState, type ReactNode } from "react";
import { AdminPasswordDialog } from "@/foundation/AdminPasswordDialog";
import { UpdateDialog } from "./UpdateDialog";

export interface UpdateInstall {
  /** Opens the update dialog, after the admin password when one is asked for. */
  start(): void;
  /** The two dialogs, to be drawn by the screen that offers the update. */
  dialogs: ReactNode;
}

/** Installing an update from a screen: the admin password first unless `ask_password` is false. */
export function useUpdateInstall(ask_password: boolean): UpdateInstall {
  const [password_open, set_password_open] = useState(false);
  const [update_open, set_update_open] = useState(false);
  return {
    start: () => (ask_password ? set_password_open(true) : set_update_open(true)),
    dialogs: (
      <>
        <AdminPasswordDialog
          open={password_open}
          onOpenChange={set_password_open}
          description="Enter the admin password to install the update. Make sure nobody is taking a test."
          confirmLabel="Install update"
          onConfirmed={() => set_update_open(true)}
        />
        <UpdateDialog open={update_open} onOpenChange={set_update_open} />
      </>
    ),
  };
}
