// @vitest-environment jsdom
import { afterEach, describe, expect, it } from "vitest";
import { cleanup, render, screen, waitFor } from "@testing-library/react";
import { MemoryRouter } from "react-router";
import { AppProviders } from "./AppProviders";
import { AppRoutes } from "./routes";
import { DEFAULT_SETTINGS } from "@/foundation/settings/settings";

afterEach(cleanup);

// Its own file: a screen's code is fetched once per module graph, and only the first visit waits for it.
describe("screens loaded on first use", () => {
  it("shows the loading look, never a blank window, until the screen's code has come", async () => {
    render(
      <AppProviders settings={DEFAULT_SETTINGS}>
        <MemoryRouter initialEntries={["/manual"]}>
          <AppRoutes />
        </MemoryRouter>
      </AppProviders>,
    );
    expect(screen.getByRole("status").textContent).toBe("Loading…");
    // The page names no screen while none is drawn, then the one drawn.
    expect(document.documentElement.dataset.screen).toBeUndefined();
    expect(await screen.findByRole("button", { name: "Back" }, { timeout: 15000 })).toBeTruthy();
    expect(document.documentElement.dataset.screen).toBe("/manual");
    await waitFor(() => expect(screen.queryByText("Loading…")).toBeNull());
  });
});
