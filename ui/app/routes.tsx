import type { ReactNode } from "react";
import { Navigate, Route, Routes } from "react-router";
import { AdminLoginPage } from "@/foundation/admin/AdminLoginPage";
import { ChangeAdminPasswordPage } from "@/foundation/admin/ChangeAdminPasswordPage";
import { ExamCompletedPage } from "@/exam/completed/ExamCompletedPage";
import { ExamPage } from "@/exam/session/ExamPage";
import { MainMenu } from "@/foundation/menu/MainMenu";
import { ReportsPage } from "@/exam/reports/ReportsPage";
import { CentrePage } from "@/exam/centre/CentrePage";
import { RequireAdmin, RequireCandidate } from "@/foundation/session";
import { SettingsPage } from "@/foundation/settings/SettingsPage";
import { BulkCandidatesPage } from "@/setup/bulk/BulkCandidatesPage";
import { UserManualPage } from "@/foundation/manual/UserManualPage";
import { CandidateDetailsPage } from "@/setup/candidates/CandidateDetailsPage";
import { CandidateDashboard } from "@/setup/candidate_home/CandidateDashboard";
import { CandidateEditPage } from "@/setup/candidate_home/CandidateEditPage";
import { CandidateLoginPage } from "@/setup/candidate_home/CandidateLoginPage";
import { PracticePage } from "@/typing/practice/PracticePage";
import { AdminDashboardPage } from "@/setup/dashboard/AdminDashboardPage";
import { QuestionPaperPage } from "@/setup/papers/QuestionPaperPage";
import { TestDetailsPage } from "@/setup/tests/TestDetailsPage";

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

function guarded({ screen, guard }: AppRoute): ReactNode {
  if (guard === "admin") return <RequireAdmin>{screen}</RequireAdmin>;
  if (guard === "candidate") return <RequireCandidate>{screen}</RequireCandidate>;
  return screen;
}

export function AppRoutes({ routes = APP_ROUTES }: { routes?: readonly AppRoute[] }) {
  return (
    <Routes>
      {routes.map((route) => (
        <Route key={route.path} path={route.path} caseSensitive element={guarded(route)} />
      ))}
      {/* Replacing the entry keeps an unknown path out of the history, so Back cannot return to it. */}
      <Route path="*" element={<Navigate to="/" replace />} />
    </Routes>
  );
}
