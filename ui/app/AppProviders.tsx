import type { ReactNode } from "react";
import { SessionProvider } from "@/foundation/session";
import { SettingsProvider, type AppSettings } from "@/foundation/settings/settings";
import { UpdateProvider } from "@/foundation/update/update_state";

export interface AppProvidersProps {
  settings: AppSettings;
  children: ReactNode;
}

/** The shared state of the page; it sits outside the router so it survives every change of screen. */
export function AppProviders({ settings, children }: AppProvidersProps) {
  return (
    <UpdateProvider>
      <SettingsProvider initial={settings}>
        <SessionProvider>{children}</SessionProvider>
      </SettingsProvider>
    </UpdateProvider>
  );
}
