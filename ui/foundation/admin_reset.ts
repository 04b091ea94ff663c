import { invoke_host } from "@/platform/host";

/** The host's pending reset request for this computer, in its display form. */
export interface AdminResetRequestResult {
  request_code: string;
  machine_id: string;
}

/** Asks the host for this computer's request code; the same code comes back until a reset code is redeemed. */
export function request_admin_reset(): Promise<AdminResetRequestResult> {
  return invoke_host<AdminResetRequestResult>("admin_reset_request");
}

/** Has the host check a reset code; resolves when it is genuine for this computer and request. */
export async function redeem_admin_reset(code: string): Promise<void> {
  await invoke_host<null>("admin_reset_redeem", { code });
}
