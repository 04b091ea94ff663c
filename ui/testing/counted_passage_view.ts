import type * as PassageViewModule from "@/typing/PassageView";

/** How many times the passage view has drawn, in a test file that mocks its module with `counted_passage_view`. */
export const passage_renders = { count: 0 };

/**
 * The real passage view, counted: a test shows that something (a second of the clock, a key) does not draw the
 * passage again. Use as `vi.mock("@/typing/PassageView", async (load) =>
 * (await import("@/testing/counted_passage_view")).counted_passage_view(load))`.
 */
export async function counted_passage_view(
  load: () => Promise<typeof PassageViewModule>,
): Promise<typeof PassageViewModule> {
  const real = await load();
  return {
    ...real,
    PassageView: (props: Parameters<typeof real.PassageView>[0]) => {
      passage_renders.count++;
      return real.PassageView(props);
    },
  };
}
