// @vitest-environment jsdom
import { afterEach, describe, expect, it } from "vitest";
import { act, cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { MemoryRouter, useLocation, useNavigate } from "react-router";
import { AppProviders } from "./AppProviders";
import { PageShell } from "@/kit/PageShell";
import { APP_ROUTES, AppRoutes, type AppRoute } from "./routes";
import { useSession } from "@/foundation/session";
import { DEFAULT_SETTINGS } from "@/foundation/settings/settings";

afterEach(cleanup);

let go: ReturnType<typeof useNavigate>;

/** Shows where the router is and who is logged in, and lets the test log in and move. */
function Probe() {
  const location = useLocation();
  const { session, loginAdmin, loginCandidate } = useSession();
  go = useNavigate();
  return (
    <div>
      <output data-testid="path">{location.pathname}</output>
      <output data-testid="role">{String(session.role)}</output>
      <button onClick={() => loginAdmin(false)}>as admin</button>
      <button onClick={() => loginAdmin(true)}>as new admin</button>
      <button onClick={() => loginCandidate({ id: 1 } as never)}>as candidate</button>
    </div>
  );
}

const TEST_ROUTES: readonly AppRoute[] = [
  ...APP_ROUTES,
  { path: "/admin/login", screen: <p>admin login</p> },
  { path: "/admin/change-password", screen: <p>change password</p>, guard: "admin" },
  { path: "/admin", screen: <p>dashboard</p>, guard: "admin" },
  { path: "/candidate/login", screen: <p>candidate login</p> },
  { path: "/candidate", screen: <p>candidate home</p>, guard: "candidate" },
  { path: "/elsewhere", screen: <PageShell title="Elsewhere" showLogout /> },
];

function start(entries: string[], organization_name = "") {
  render(
    <AppProviders settings={{ ...DEFAULT_SETTINGS, organization_name }}>
      <MemoryRouter initialEntries={entries} initialIndex={entries.length - 1}>
        <Probe />
        <AppRoutes routes={TEST_ROUTES} />
      </MemoryRouter>
    </AppProviders>,
  );
}

// Screens other than the main menu load their code on first use, so a move completes a moment later.
const LOAD_WAIT = { timeout: 15000 };
const path = () => screen.getByTestId("path").textContent;
const role = () => screen.getByTestId("role").textContent;
const press = async (name: string | RegExp) => fireEvent.click(await screen.findByRole("button", { name }, LOAD_WAIT));
const navigate = (to: string | number) => act(() => void (typeof to === "number" ? go(to) : go(to)));
const lands_on = (where: string) => waitFor(() => expect(path()).toBe(where), LOAD_WAIT);

describe("route table", () => {
  it("sends an unknown path to the main menu and keeps it out of the history", async () => {
    start(["/manual", "/no-such-screen"]);
    await lands_on("/");
    expect(screen.getByRole("heading", { level: 1 }).textContent).toBe("Kesto Typing Tool");
    navigate(-1);
    await lands_on("/manual");
  });

  it("matches the path alone, whatever the query string", async () => {
    start(["/manual?section=3"]);
    await lands_on("/manual");
  });

  it.each([
    { role_button: null, to: "/admin", lands: "/admin/login" },
    { role_button: "as candidate", to: "/admin", lands: "/admin/login" },
    { role_button: "as new admin", to: "/admin", lands: "/admin/change-password" },
    { role_button: "as admin", to: "/admin", lands: "/admin" },
    { role_button: null, to: "/candidate", lands: "/candidate/login" },
    { role_button: "as admin", to: "/candidate", lands: "/candidate/login" },
    { role_button: "as candidate", to: "/candidate", lands: "/candidate" },
  ])("$to with session '$role_button' lands on $lands", async ({ role_button, to, lands }) => {
    start(["/"]);
    if (role_button) await press(role_button);
    navigate(to);
    await lands_on(lands);
  });
});

describe("the page's scrollbar", () => {
  // A kept overlay scrollbar would flash in at every key of the typing screens; the admin's screens keep one of
  // their own drawing, which never fades in over a screen's data.
  it("is kept on the admin's screens only", async () => {
    const kept = () => document.documentElement.dataset.steadyPageScrollbar !== undefined;
    start(["/"]);
    await press("as admin");
    for (const [to, keeps] of [
      ["/admin", true],
      ["/elsewhere", false],
      ["/admin/change-password", true],
      ["/candidate/login", false],
    ] as const) {
      navigate(to);
      // Named once the screen is drawn.
      await waitFor(() => expect(document.documentElement.dataset.screen).toBe(to), LOAD_WAIT);
      expect(kept(), to).toBe(keeps);
    }
  });
});

describe("main menu", () => {
  it("shows three tiles and the default subtitle without a pending update", async () => {
    start(["/"]);
    for (const title of ["Admin", "Candidate", "Settings"]) {
      expect(screen.getByRole("button", { name: new RegExp(`^${title}`) })).toBeTruthy();
    }
    expect(screen.queryByRole("button", { name: /^Update/ })).toBeNull();
    expect(screen.getByText("Typing test and practice")).toBeTruthy();
  });

  it("shows the organisation name under the title", async () => {
    start(["/"], "City Typing Institute");
    expect(screen.getByText("City Typing Institute")).toBeTruthy();
    expect(screen.queryByText("Typing test and practice")).toBeNull();
  });

  it("opens the admin login from the Admin tile even for a logged-in admin", async () => {
    start(["/"]);
    await press("as admin");
    await press(/^Admin/);
    await lands_on("/admin/login");
    expect(role()).toBe("admin");
  });

  it("ends the session when reached through Log out, and the page left is gone from the history", async () => {
    start(["/manual", "/"]);
    await press("as admin");
    navigate("/elsewhere");
    await press("Log out");
    await lands_on("/");
    expect(role()).toBe("null");
    navigate(-1);
    await lands_on("/");
    navigate(-1);
    await lands_on("/manual");
    navigate("/admin");
    await lands_on("/admin/login");
  });

  it("keeps the session when reached without the logout request", async () => {
    start(["/"]);
    await press("as candidate");
    navigate("/manual");
    await press("Back");
    navigate("/");
    expect(role()).toBe("candidate");
  });
});
