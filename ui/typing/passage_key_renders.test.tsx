// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from "vitest";
import { cleanup, render } from "@testing-library/react";
import { memo } from "react";
import { PassageView } from "./PassageView";
import { PASSAGE_CHUNK_WORDS } from "./PassageChunk";
import { LEGACY_HINDI_FONT_STACK } from "@/content/languages";

// The passage's chunks and words, counted where they draw: a key must draw the chunk and the words it changed, never
// every chunk or every word of a long passage, which a changed prop or a lost memo would bring back silently.
const drawn = vi.hoisted(() => ({ chunks: 0, words: 0 }));
vi.mock("./PassageChunk", async (load) => {
  const real = await load<typeof import("./PassageChunk")>();
  const chunk = real.PassageChunk as unknown as { type: (props: object) => unknown; compare: never };
  const counted = (props: object) => {
    drawn.chunks++;
    return chunk.type(props);
  };
  return { ...real, PassageChunk: memo(counted as never, chunk.compare) };
});
vi.mock("./PassageWordPiece", async (load) => {
  const real = await load<typeof import("./PassageWordPiece")>();
  const piece = real.PassageWordPiece as unknown as { type: (props: object) => unknown };
  const counted = (props: object) => {
    drawn.words++;
    return piece.type(props);
  };
  return { ...real, PassageWordPiece: memo(counted as never) };
});

afterEach(cleanup);

const WORDS = ["the", "quick", "brown", "fox", "jumps", "over", "a", "lazy", "dog", "while"];
/** Fifteen chunks: a key that drew every chunk or word would show at once. */
const PASSAGE = Array.from({ length: 15 * PASSAGE_CHUNK_WORDS }, (_, i) => WORDS[(i * 7) % WORDS.length]).join(" ");

describe("a key draws the passage's changed parts alone", () => {
  it.each([
    ["at the start of the passage", 0],
    ["far into the passage", 2000],
  ])("%s: each key draws at most two chunks and two words", (_where, from) => {
    const view = (typed: string) => (
      <PassageView
        rawContent={PASSAGE}
        typed={typed}
        hindi={false}
        devlysStyle={{ fontFamily: LEGACY_HINDI_FONT_STACK, fontSize: 36 }}
      />
    );
    // A wrong letter now and then, and a letter put right with a backspace, as a typist makes them.
    const keys: string[] = [];
    let typed = PASSAGE.slice(0, from);
    for (let i = from; i < from + 130; i++) {
      const slip = i % 30 === 3 && PASSAGE[i] !== " ";
      typed += slip ? "x" : PASSAGE[i];
      keys.push(typed);
      if (i % 50 === 5) keys.push((typed = typed.slice(0, -1)), (typed += PASSAGE[i]));
    }
    const { rerender } = render(view(PASSAGE.slice(0, from)));
    expect(drawn.chunks).toBeGreaterThanOrEqual(15); // the counts are of this view
    for (const text of keys) {
      const before = { ...drawn };
      rerender(view(text));
      expect(drawn.chunks - before.chunks, JSON.stringify(text.slice(-12))).toBeLessThanOrEqual(2);
      expect(drawn.words - before.words, JSON.stringify(text.slice(-12))).toBeLessThanOrEqual(2);
      expect(drawn.words - before.words).toBeGreaterThanOrEqual(1);
    }
  });
});
