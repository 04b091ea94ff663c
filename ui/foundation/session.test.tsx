// @vitest-environment jsdom
import { act, cleanup, render, renderHook, screen } from "@testing-library/react";
import type { ReactNode } from "react";
import { MemoryRouter, Route, Routes, useLocation, useNavigate } from "react-router";
import { afterEach, describe, expect, it } from "vitest";
import type { CandidateExamRow } from "./candidate_exam_row";
import { RequireAdmin, RequireCandidate, SessionProvider, useSession, type SessionContextValue } from "./session";

afterEach(cleanup);

function candidate_row(overrides: Partial<CandidateExamRow> = {}): CandidateExamRow {
  return {
    id: 1,
    roll_number: "007",
    name_english: "Asha",
    name_hindi: "आशा",
    place_name: "Pune",
    mobile_number: "9800000000",
    language: "English",
    remark: "",
    exam_id: 3,
    status: "Not Started",
    test_id: 2,
    batch_id: 5,
    test_name: "March test",
    batch_name: "Batch One",
    batch_start_time: "09:00",
    batch_end_time: "10:00",
    ...overrides,
  };
}

describe("session members", () => {
  function use_members() {
    return renderHook(() => useSession(), { wrapper: ({ children }) => <SessionProvider>{children}</SessionProvider> });
  }

  it("starts with nobody logged in and follows the login and logout transitions", () => {
    const { result } = use_members();
    expect(result.current.session).toEqual({ role: null });
    act(() => result.current.loginAdmin(true));
    expect(result.current.session).toEqual({ role: "admin", mustChangePassword: true });
    act(() => result.current.passwordChanged());
    expect(result.current.session).toEqual({ role: "admin", mustChangePassword: false });
    const row = candidate_row();
    act(() => result.current.loginCandidate(row));
    expect(result.current.session).toEqual({ role: "candidate", candidate: row });
    const refreshed = candidate_row({ status: "Completed" });
    act(() => result.current.updateCandidate(refreshed));
    expect(result.current.session).toEqual({ role: "candidate", candidate: refreshed });
    act(() => result.current.logout());
    expect(result.current.session).toEqual({ role: null });
  });

  it("ignores passwordChanged outside an admin session and updateCandidate outside a candidate session", () => {
    const { result } = use_members();
    const row = candidate_row();
    act(() => result.current.updateCandidate(row));
    expect(result.current.session).toEqual({ role: null });
    act(() => result.current.loginAdmin(true));
    act(() => result.current.updateCandidate(row));
    expect(result.current.session).toEqual({ role: "admin", mustChangePassword: true });
    act(() => result.current.loginCandidate(row));
    act(() => result.current.passwordChanged());
    expect(result.current.session).toEqual({ role: "candidate", candidate: row });
  });

  it("fails outside a SessionProvider", () => {
    expect(() => renderHook(() => useSession())).toThrow("useSession must be used inside SessionProvider");
  });
});

describe("route guards", () => {
  let members: SessionContextValue;
  let go_to: (path: string) => void;
  let go_back: () => void;

  function Probe() {
    members = useSession();
    const navigate = useNavigate();
    go_to = (path) => void navigate(path);
    go_back = () => void navigate(-1);
    return <p data-testid="path">{useLocation().pathname}</p>;
  }

  const screen_at = (label: string): ReactNode => <span>{label}</span>;

  /** Starts on the main menu, sets up the session there, then goes to the path. */
  function show(start: string, setup?: (session: SessionContextValue) => void) {
    render(
      <SessionProvider>
        <MemoryRouter initialEntries={["/"]}>
          <Probe />
          <Routes>
            <Route path="/" element={screen_at("menu")} />
            <Route path="/admin/login" element={screen_at("admin login")} />
            <Route path="/candidate/login" element={screen_at("candidate login")} />
            <Route path="/admin" element={<RequireAdmin>{screen_at("dashboard")}</RequireAdmin>} />
            <Route
              path="/admin/change-password"
              element={<RequireAdmin>{screen_at("change password")}</RequireAdmin>}
            />
            <Route path="/candidate" element={<RequireCandidate>{screen_at("candidate home")}</RequireCandidate>} />
          </Routes>
        </MemoryRouter>
      </SessionProvider>,
    );
    if (setup) act(() => setup(members));
    act(() => go_to(start));
  }

  const path = () => screen.getByTestId("path").textContent;

  it.each([
    ["nobody", "/admin", undefined, "/admin/login", "admin login"],
    ["nobody", "/admin/change-password", undefined, "/admin/login", "admin login"],
    ["nobody", "/candidate", undefined, "/candidate/login", "candidate login"],
    [
      "a candidate",
      "/admin",
      (s: SessionContextValue) => s.loginCandidate(candidate_row()),
      "/admin/login",
      "admin login",
    ],
    ["an admin", "/candidate", (s: SessionContextValue) => s.loginAdmin(false), "/candidate/login", "candidate login"],
    [
      "an admin owing a change",
      "/admin",
      (s: SessionContextValue) => s.loginAdmin(true),
      "/admin/change-password",
      "change password",
    ],
    [
      "an admin owing a change",
      "/admin/change-password",
      (s: SessionContextValue) => s.loginAdmin(true),
      "/admin/change-password",
      "change password",
    ],
    ["an admin", "/admin", (s: SessionContextValue) => s.loginAdmin(false), "/admin", "dashboard"],
    [
      "a candidate",
      "/candidate",
      (s: SessionContextValue) => s.loginCandidate(candidate_row()),
      "/candidate",
      "candidate home",
    ],
  ])("%s at %s ends on %s", (_who, start, setup, end, label) => {
    show(start, setup);
    expect(path()).toBe(end);
    expect(screen.getByText(label)).toBeTruthy();
  });

  it("replaces the history entry, so going back skips the guarded path", () => {
    show("/admin");
    expect(path()).toBe("/admin/login");
    act(() => go_back());
    expect(path()).toBe("/");
  });

  it("acts at once when the session changes on a guarded screen", () => {
    show("/admin", (s) => s.loginAdmin(false));
    expect(screen.getByText("dashboard")).toBeTruthy();
    act(() => members.logout());
    expect(path()).toBe("/admin/login");
  });
});
