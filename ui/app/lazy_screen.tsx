import { createElement, lazy, type ComponentType } from "react";

export interface LazyScreen {
  (): ReturnType<typeof createElement>;
  /** Fetches the screen's code now; later draws of the screen then need no wait. */
  preload: () => Promise<ComponentType>;
}

/**
 * A screen whose code is fetched and parsed the first time it is shown, so the start-up and the main menu pay only
 * for what they draw. Once fetched it is drawn directly, without a pass through the suspense boundary.
 */
export function lazy_screen(load: () => Promise<ComponentType>): LazyScreen {
  let loaded: ComponentType | null = null;
  let loading: Promise<ComponentType> | null = null;
  const preload = () =>
    (loading ??= load().then(
      (screen) => (loaded = screen),
      (failure: unknown) => {
        // A later visit tries again; this one shows the failure.
        loading = null;
        throw failure;
      },
    ));
  const Waiting = lazy(async () => ({ default: await preload() }));
  const Screen = () => createElement(loaded ?? Waiting);
  return Object.assign(Screen, { preload });
}
