// Mounts the route table under the real providers at a given history, with a probe that reports
// where the router is and who is logged in, and lets a test move through the history.
import { act, render, screen } from "@testing-library/react";
import { MemoryRouter, useLocation, useNavigate } from "react-router";
import { AppProviders } from "@/app/AppProviders";
import { APP_ROUTES, AppRoutes, preload_screens, type AppRoute } from "@/app/routes";
import type { CandidateExamRow } from "@/foundation/candidate_exam_row";
import { useSession, type SessionState } from "@/foundation/session";
import { DEFAULT_SETTINGS } from "@/foundation/settings/settings";

// The program fetches a screen's code on its first visit; here every screen is ready from the first draw.
await preload_screens();

let go: ReturnType<typeof useNavigate>;
let log_in_admin: (mustChangePassword: boolean) => void;
let log_in_candidate: (candidate: CandidateExamRow) => void;

function Probe() {
  const { pathname, state } = useLocation();
  const { session, loginAdmin, loginCandidate } = useSession();
  go = useNavigate();
  log_in_admin = loginAdmin;
  log_in_candidate = loginCandidate;
  return (
    <>
      <output data-testid="probe-path">{pathname}</output>
      <output data-testid="probe-state">{JSON.stringify(state ?? null)}</output>
      <output data-testid="probe-session">{JSON.stringify(session)}</output>
    </>
  );
}

/** Placeholders for screens that other parts of the program supply; the route table's own screens come first. */
export const STAND_IN_ROUTES: readonly AppRoute[] = [];

export function render_routes(entries: string[], routes: readonly AppRoute[] = [...APP_ROUTES, ...STAND_IN_ROUTES]) {
  render(
    <AppProviders settings={DEFAULT_SETTINGS}>
      <MemoryRouter initialEntries={entries} initialIndex={entries.length - 1}>
        <Probe />
        <AppRoutes routes={routes} />
      </MemoryRouter>
    </AppProviders>,
  );
}

export const current_path = () => screen.getByTestId("probe-path").textContent;
export const current_session = () =>
  JSON.parse(screen.getByTestId("probe-session").textContent ?? "null") as SessionState;
export const current_state = () => JSON.parse(screen.getByTestId("probe-state").textContent || "null") as unknown;
/** Moves to a path (with an optional navigation state) or through the history by a step count. */
export const go_to = (to: string | number, state?: unknown) =>
  act(() => void (typeof to === "number" ? go(to) : go(to, { state })));
export const login_admin = (mustChangePassword: boolean) => act(() => log_in_admin(mustChangePassword));
export const login_candidate = (candidate: CandidateExamRow) => act(() => log_in_candidate(candidate));
