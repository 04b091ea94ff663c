import type * as GuardedTypingBoxModule from "@/typing/use_guarded_typing_box";

/** How many times a typing area has rendered, in a test file that mocks the box's hook with `counted_typing_box`. */
export const typing_box_renders = { count: 0 };

/**
 * The real guarded typing box, counted at each render of the area that holds it: a test shows that a key does not
 * render the typing area. Use as `vi.mock("@/typing/use_guarded_typing_box", async (load) =>
 * (await import("@/testing/counted_typing_box")).counted_typing_box(load))`.
 */
export async function counted_typing_box(
  load: () => Promise<typeof GuardedTypingBoxModule>,
): Promise<typeof GuardedTypingBoxModule> {
  const real = await load();
  return {
    ...real,
    useGuardedTypingBox: (input) => {
      typing_box_renders.count++;
      return real.useGuardedTypingBox(input);
    },
  };
}

/** The passage word the passage view's caret stands in, or null when no caret is drawn. */
export function caret_word_index(): number | null {
  const word = document.querySelector("[data-caret]")?.closest("[data-word-index]");
  return word ? Number(word.getAttribute("data-word-index")) : null;
}
