import { createContext, useContext, type ReactNode } from "react";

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
  checkNow: () => void;
  install: () => void;
}

/** An update has been found and is not yet installed, or is being installed. */
export function is_update_pending(status: UpdateStatus): boolean {
  return status === "available" || status === "downloading" || status === "installing";
}

// No checks run yet: the provider holds the state of a program that has not looked for updates.
const IDLE_UPDATE_STATE: UpdateState = {
  status: "idle",
  currentVersion: null,
  newVersion: null,
  notes: null,
  progress: null,
  error: null,
  checkNow: () => {},
  install: () => {},
};

const UpdateContext = createContext<UpdateState | null>(null);

export function UpdateProvider({ children }: { children?: ReactNode }) {
  return <UpdateContext.Provider value={IDLE_UPDATE_STATE}>{children}</UpdateContext.Provider>;
}

export function useUpdate(): UpdateState {
  const state = useContext(UpdateContext);
  if (!state) throw new Error("useUpdate must be used inside UpdateProvider");
  return state;
}
