import { isValidElement, Suspense, useLayoutEffect, type ReactNode } from "react";
import { Navigate, Route, Routes } from "react-router";
import { MainMenu } from "@/foundation/menu/MainMenu";
import { RequireAdmin, RequireCandidate } from "@/foundation/session";
import { lazy_screen, type LazyScreen } from "./lazy_screen";
import { ScreenLoading } from "./ScreenLoading";

// Every screen but the main menu comes in its own script the first time it opens; a move between screens keeps
// the old screen up until the new one's script is ready.
const SettingsPage = lazy_screen(async () => (await import("@/foundation/settings/SettingsPage")).SettingsPage);
const UserManualPage = lazy_screen(async () => (await import("@/foundation/manual/UserManualPage")).UserManualPage);
const AdminLoginPage = lazy_screen(async () => (await import("@/foundation/admin/AdminLoginPage")).AdminLoginPage);
const ChangeAdminPasswordPage = lazy_screen(
  async () => (await import("@/foundation/admin/ChangeAdminPasswordPage")).ChangeAdminPasswordPage,
);
const AdminDashboardPage = lazy_screen(
  async () => (await import("@/setup/dashboard/AdminDashboardPage")).AdminDashboardPage,
);
const QuestionPaperPage = lazy_screen(async () => (await import("@/setup/papers/QuestionPaperPage")).QuestionPaperPage);
const TestDetailsPage = lazy_screen(async () => (await import("@/setup/tests/TestDetailsPage")).TestDetailsPage);
const BulkCandidatesPage = lazy_screen(
  async () => (await import("@/setup/bulk/BulkCandidatesPage")).BulkCandidatesPage,
);
const ExamPage = lazy_screen(async () => (await import("@/exam/session/ExamPage")).ExamPage);
const ExamCompletedPage = lazy_screen(
  async () => (await import("@/exam/completed/ExamCompletedPage")).ExamCompletedPage,
);
const ReportsPage = lazy_screen(async () => (await import("@/exam/reports/ReportsPage")).ReportsPage);
const CentrePage = lazy_screen(async () => (await import("@/exam/centre/CentrePage")).CentrePage);
const CandidateDetailsPage = lazy_screen(
  async () => (await import("@/setup/candidates/CandidateDetailsPage")).CandidateDetailsPage,
);
const CandidateLoginPage = lazy_screen(
  async () => (await import("@/setup/candidate_home/CandidateLoginPage")).CandidateLoginPage,
);
const CandidateDashboard = lazy_screen(
  async () => (await import("@/setup/candidate_home/CandidateDashboard")).CandidateDashboard,
);
const CandidateEditPage = lazy_screen(
  async () => (await import("@/setup/candidate_home/CandidateEditPage")).CandidateEditPage,
);
const PracticePage = lazy_screen(async () => (await import("@/typing/practice/PracticePage")).PracticePage);

export type RouteGuard = "admin" | "candidate";

export interface AppRoute {
  /** A whole, fixed path; the query string takes no part in the match. */
  path: string;
  screen: ReactNode;
  guard?: RouteGuard;
}

/** Every screen of the program by its path. Any other path goes to "/". */
export const APP_ROUTES: readonly AppRoute[] = [
  { path: "/", screen: <MainMenu /> },
  { path: "/settings", screen: <SettingsPage /> },
  { path: "/manual", screen: <UserManualPage /> },
  { path: "/admin/login", screen: <AdminLoginPage /> },
  { path: "/admin/change-password", screen: <ChangeAdminPasswordPage />, guard: "admin" },
  { path: "/admin", screen: <AdminDashboardPage />, guard: "admin" },
  { path: "/question-paper", screen: <QuestionPaperPage />, guard: "admin" },
  { path: "/test-details", screen: <TestDetailsPage />, guard: "admin" },
  { path: "/bulk-candidates", screen: <BulkCandidatesPage />, guard: "admin" },
  { path: "/exam", screen: <ExamPage />, guard: "candidate" },
  { path: "/completed", screen: <ExamCompletedPage />, guard: "candidate" },
  { path: "/reports", screen: <ReportsPage />, guard: "admin" },
  { path: "/centre", screen: <CentrePage />, guard: "admin" },
  { path: "/candidate-details", screen: <CandidateDetailsPage />, guard: "admin" },
  { path: "/candidate/login", screen: <CandidateLoginPage /> },
  { path: "/candidate", screen: <CandidateDashboard />, guard: "candidate" },
  { path: "/candidate/edit", screen: <CandidateEditPage />, guard: "candidate" },
  { path: "/candidate/practice", screen: <PracticePage />, guard: "candidate" },
];

/** Fetches every screen's code: for tests that draw screens at once. */
export function preload_screens(): Promise<unknown> {
  return Promise.all(
    APP_ROUTES.map(({ screen }) =>
      isValidElement(screen) ? (screen.type as Partial<LazyScreen>).preload?.() : undefined,
    ),
  );
}

/**
 * Names on the page the path of the screen drawn. A move draws the new screen a moment after the address changes
 * (its code may still be coming), so this is what tells that the screen of an address is up.
 */
function ScreenMark({ path, guard }: { path: string; guard?: RouteGuard }) {
  useLayoutEffect(() => {
    const { dataset } = document.documentElement;
    dataset.screen = path;
    // The admin's screens keep the page's scrollbar (styles.css): see there why the typing screens may not.
    if (guard === "admin") dataset.steadyPageScrollbar = "";
    else delete dataset.steadyPageScrollbar;
  }, [path, guard]);
  return null;
}

function guarded({ path, screen: bare, guard }: AppRoute): ReactNode {
  const screen = (
    <>
      <ScreenMark path={path} guard={guard} />
      {bare}
    </>
  );
  if (guard === "admin") return <RequireAdmin>{screen}</RequireAdmin>;
  if (guard === "candidate") return <RequireCandidate>{screen}</RequireCandidate>;
  return screen;
}

export function AppRoutes({ routes = APP_ROUTES }: { routes?: readonly AppRoute[] }) {
  return (
    <Suspense fallback={<ScreenLoading />}>
      <Routes>
        {routes.map((route) => (
          <Route key={route.path} path={route.path} caseSensitive element={guarded(route)} />
        ))}
        {/* Replacing the entry keeps an unknown path out of the history, so Back cannot return to it. */}
        <Route path="*" element={<Navigate to="/" replace />} />
      </Routes>
    </Suspense>
  );
}
