import type { Location } from "react-router";

/** Navigation state that asks the main menu to end the session. */
export interface LogoutState {
  logout: true;
}

export const LOGOUT_STATE: LogoutState = { logout: true };

/** True when the history entry was reached with the request to log out. */
export function asks_logout(location: Location): boolean {
  const state: unknown = location.state;
  return typeof state === "object" && state !== null && (state as { logout?: unknown }).logout === true;
}
