import { createContext, useCallback, useContext, useEffect, useMemo, useRef, useState, type ReactNode } from "react";
import { DOWNLOAD_NOT_STARTED, tally_download_event, type DownloadEvent } from "./download_progress";
import { error_text } from "@/platform/error_text";
import { invoke_host, open_host_channel } from "@/platform/host";
import { read_installed_version } from "./installed_info";

export type UpdateStatus = "idle" | "checking" | "available" | "none" | "error" | "downloading" | "installing";

export interface UpdateState {
  status: UpdateStatus;
  /** The installed version as the host reports it; null until known or when unreadable. */
  currentVersion: string | null;
  newVersion: string | null;
  notes: string | null;
  /** Whole percentage of the download; null when the size is unknown. */
  progress: number | null;
  error: string | null;
  checkNow: () => Promise<void>;
  install: () => Promise<void>;
}

export const FIRST_UPDATE_CHECK_DELAY_MS = 5000;
export const UPDATE_CHECK_INTERVAL_MS = 360 * 60 * 1000;
export const UPDATE_CHECK_TIMEOUT_MS = 20000;

/** An update has been found and is not yet installed, or is being installed. */
export function is_update_pending(status: UpdateStatus): boolean {
  return status === "available" || status === "downloading" || status === "installing";
}

/** The host's description of a newer version; `rid` names it in later commands. */
interface FoundUpdate {
  rid: number;
  version: string;
  body?: string | null;
}

type UpdateView = Omit<UpdateState, "checkNow" | "install">;

const NOT_CHECKED: UpdateView = {
  status: "idle",
  currentVersion: null,
  newVersion: null,
  notes: null,
  progress: null,
  error: null,
};

const UpdateContext = createContext<UpdateState | null>(null);

/** Checks for updates in the background from start-up on, and installs the found one when asked. */
export function UpdateProvider({ children }: { children?: ReactNode }) {
  const [view, set_view] = useState<UpdateView>(NOT_CHECKED);
  // One flag for checking and installing: whichever comes while the other runs does nothing.
  const busy = useRef(false);
  const found = useRef<FoundUpdate | null>(null);

  const checkNow = useCallback(async () => {
    if (busy.current) return;
    busy.current = true;
    set_view((current) => ({ ...current, status: "checking", error: null }));
    try {
      const answer = await invoke_host<FoundUpdate | null>("plugin:updater|check", {
        timeout: UPDATE_CHECK_TIMEOUT_MS,
      });
      found.current = answer ?? null;
      set_view((current) => ({
        ...current,
        status: answer ? "available" : "none",
        newVersion: answer?.version ?? null,
        notes: answer?.body ?? null,
      }));
    } catch (failure) {
      // The update found earlier stays, but with status "error" it no longer counts as pending.
      set_view((current) => ({
        ...current,
        status: "error",
        error: `Could not check for updates: ${error_text(failure)}`,
      }));
    } finally {
      busy.current = false;
    }
  }, []);

  const install = useCallback(async () => {
    const update = found.current;
    if (!update || busy.current) return;
    busy.current = true;
    set_view((current) => ({ ...current, error: null, status: "downloading", progress: 0 }));
    let tally = DOWNLOAD_NOT_STARTED;
    let channel: ReturnType<typeof open_host_channel> | null = null;
    try {
      channel = open_host_channel((message) => {
        tally = tally_download_event(tally, message as DownloadEvent);
        const { progress, finished } = tally;
        set_view((current) => ({ ...current, progress, status: finished ? "installing" : current.status }));
      });
      await invoke_host<null>("plugin:updater|download_and_install", { rid: update.rid, onEvent: channel.id });
      await invoke_host<null>("plugin:process|restart");
    } catch (failure) {
      set_view((current) => ({
        ...current,
        status: "available",
        error: `The update could not be installed: ${error_text(failure)}`,
      }));
    } finally {
      channel?.close();
      busy.current = false;
    }
  }, []);

  useEffect(() => {
    let mounted = true;
    read_installed_version().then(
      (currentVersion) => mounted && set_view((current) => ({ ...current, currentVersion })),
      () => {},
    );
    // Both counted from start-up: checks at 5 s, then 6 h, 12 h and so on.
    const first = setTimeout(() => void checkNow(), FIRST_UPDATE_CHECK_DELAY_MS);
    const repeating = setInterval(() => void checkNow(), UPDATE_CHECK_INTERVAL_MS);
    return () => {
      mounted = false;
      clearTimeout(first);
      clearInterval(repeating);
    };
  }, [checkNow]);

  const state = useMemo(() => ({ ...view, checkNow, install }), [view, checkNow, install]);
  return <UpdateContext.Provider value={state}>{children}</UpdateContext.Provider>;
}

export function useUpdate(): UpdateState {
  const state = useContext(UpdateContext);
  if (!state) throw new Error("useUpdate must be used inside UpdateProvider");
  return state;
}
