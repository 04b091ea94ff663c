import { createContext, useCallback, useContext, useMemo, useState, type ReactNode } from "react";
import { Navigate, useLocation } from "react-router";
import type { CandidateExamRow } from "./candidate_exam_row";

const ADMIN_CHANGE_PASSWORD_PATH = "/admin/change-password";

/** Who is logged in; held in memory only, so a restart or a full reload logs everybody out. */
export type SessionState =
  { role: null } | { role: "admin"; mustChangePassword: boolean } | { role: "candidate"; candidate: CandidateExamRow };

export interface SessionContextValue {
  session: SessionState;
  loginAdmin(mustChangePassword: boolean): void;
  passwordChanged(): void;
  loginCandidate(candidate: CandidateExamRow): void;
  updateCandidate(candidate: CandidateExamRow): void;
  logout(): void;
}

const NO_SESSION: SessionState = { role: null };

const SessionContext = createContext<SessionContextValue | null>(null);

export function SessionProvider({ children }: { children: ReactNode }) {
  const [session, setSession] = useState<SessionState>(NO_SESSION);

  const loginAdmin = useCallback((mustChangePassword: boolean) => {
    setSession({ role: "admin", mustChangePassword });
  }, []);
  const passwordChanged = useCallback(() => {
    setSession((current) => (current.role === "admin" ? { role: "admin", mustChangePassword: false } : current));
  }, []);
  const loginCandidate = useCallback((candidate: CandidateExamRow) => {
    setSession({ role: "candidate", candidate });
  }, []);
  const updateCandidate = useCallback((candidate: CandidateExamRow) => {
    setSession((current) => (current.role === "candidate" ? { role: "candidate", candidate } : current));
  }, []);
  const logout = useCallback(() => setSession(NO_SESSION), []);

  const value = useMemo(
    () => ({ session, loginAdmin, passwordChanged, loginCandidate, updateCandidate, logout }),
    [session, loginAdmin, passwordChanged, loginCandidate, updateCandidate, logout],
  );
  return <SessionContext.Provider value={value}>{children}</SessionContext.Provider>;
}

export function useSession(): SessionContextValue {
  const value = useContext(SessionContext);
  if (!value) throw new Error("useSession must be used inside SessionProvider");
  return value;
}

/** Admin screens; while a password change is due, only the change-password screen. */
export function RequireAdmin({ children }: { children: ReactNode }) {
  const { session } = useSession();
  const { pathname } = useLocation();
  if (session.role !== "admin") return <Navigate to="/admin/login" replace />;
  if (session.mustChangePassword && pathname !== ADMIN_CHANGE_PASSWORD_PATH) {
    return <Navigate to={ADMIN_CHANGE_PASSWORD_PATH} replace />;
  }
  return <>{children}</>;
}

export function RequireCandidate({ children }: { children: ReactNode }) {
  const { session } = useSession();
  if (session.role !== "candidate") return <Navigate to="/candidate/login" replace />;
  return <>{children}</>;
}
