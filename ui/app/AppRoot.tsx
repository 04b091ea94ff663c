import { useCallback, useEffect, useState } from "react";
import { BrowserRouter } from "react-router";
import { AppProviders } from "./AppProviders";
import { ErrorBoundary } from "./ErrorBoundary";
import { error_text } from "@/platform/error_text";
import { ensure_database_ready } from "@/foundation/migrations";
import { PRODUCT_TITLE } from "@/platform/product";
import { AppRoutes } from "./routes";
import { load_settings, type AppSettings } from "@/foundation/settings/settings";
import { StartingScreen } from "./StartingScreen";
import { StartupErrorScreen } from "./StartupErrorScreen";
import { CloseRequestHandler } from "@/foundation/closing/CloseRequestHandler";
import type { MigrationProgress } from "@/foundation/migrate_to_v13";

type StartupState =
  | { phase: "loading"; progress?: MigrationProgress }
  | { phase: "error"; message: string }
  | { phase: "ready"; settings: AppSettings };

/** Prepares the database and the settings, then mounts the shared state, the router and the screens. */
export function AppRoot() {
  const [state, set_state] = useState<StartupState>({ phase: "loading" });

  const start_up = useCallback(async () => {
    set_state({ phase: "loading" });
    try {
      await ensure_database_ready((progress) => set_state({ phase: "loading", progress }));
      const settings = await load_settings();
      set_state({ phase: "ready", settings });
    } catch (failure) {
      console.error("Startup failed:", failure);
      set_state({ phase: "error", message: error_text(failure) });
    }
  }, []);

  useEffect(() => {
    document.title = PRODUCT_TITLE;
    void start_up();
  }, [start_up]);

  return (
    <>
      {/* Answers the host's close requests in every phase, so a close is never held up by a missing answer. */}
      <CloseRequestHandler />
      {state.phase === "loading" ? (
        <StartingScreen progress={state.progress} />
      ) : state.phase === "error" ? (
        <StartupErrorScreen message={state.message} onRetry={() => void start_up()} />
      ) : (
        <ErrorBoundary>
          <AppProviders settings={state.settings}>
            <BrowserRouter>
              <AppRoutes />
            </BrowserRouter>
          </AppProviders>
        </ErrorBoundary>
      )}
    </>
  );
}
