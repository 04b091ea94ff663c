// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from "vitest";
import { act, cleanup, render } from "@testing-library/react";
import { PASSAGE_PAGE_WORDS, PassageView, type PassageViewProps } from "./PassageView";
import { PASSAGE_CHUNK_WORDS } from "./PassageChunk";
import { CHARACTER_COLOUR_CLASSES, type CharacterColour } from "./passage_colours";
import { LEGACY_HINDI_FONT_STACK, MONOSPACE_FONT_STACK } from "@/content/languages";
import { TimerRing } from "./TimerRing";
import { CARET_BLINK_MS } from "./use_caret_blink";
import { create_value_store } from "./value_store";

const DEVLYS = { fontFamily: LEGACY_HINDI_FONT_STACK, fontSize: 36 };

afterEach(() => {
  cleanup();
  document.head.innerHTML = "";
});

function view(rawContent: string, typed: string, extra: Partial<PassageViewProps> = {}) {
  return <PassageView rawContent={rawContent} typed={typed} hindi={false} devlysStyle={DEVLYS} {...extra} />;
}

function word_element(container: HTMLElement, index: number): HTMLElement {
  const element = container.querySelector<HTMLElement>(`[data-word-index="${index}"]`);
  if (!element) throw new Error(`no word ${index}`);
  return element;
}

/** The colour of each character of word `index`, with "|" before the character carrying the caret. */
function drawn(container: HTMLElement, index: number): string[] {
  const by_class = new Map(
    Object.entries(CHARACTER_COLOUR_CLASSES).map(([colour, classes]) => [classes, colour as CharacterColour]),
  );
  return Array.from(word_element(container, index).children, (character) => {
    const caret = character.hasAttribute("data-caret") ? "|" : "";
    return `${caret}${by_class.get(character.className)}`;
  });
}

function caret_drawn(container: HTMLElement): boolean {
  const bar = container.querySelector(".passage-caret") !== null;
  const character = container.querySelector("[data-caret]") !== null;
  expect(bar).toBe(character);
  return bar;
}

function window_height(container: HTMLElement): string {
  return (container.firstElementChild as HTMLElement).style.height;
}

describe("PassageView colours and caret", () => {
  it("shows the first word to type with the caret on its first character when nothing is typed", () => {
    const { container } = render(view("ab cd", ""));
    expect(drawn(container, 0)).toEqual(["|to_type", "to_type"]);
    expect(drawn(container, 1)).toEqual(["pending", "pending"]);
    expect(caret_drawn(container)).toBe(true);
  });

  it("colours the current word by the live word and shows no typed extras", () => {
    const { container } = render(view("abc de", "axcdef"));
    expect(drawn(container, 0)).toEqual(["correct", "wrong", "|correct"]);
    expect(word_element(container, 0).textContent).toBe("abc");
  });

  it("colours completed, skipped and pending words", () => {
    // "a" correct, "bcd" typed as "bx", "eee" skipped, "ff" correct, "gg" current.
    const { container } = render(view("a bcd eee ff gg hh", "a bx ff g"));
    expect(drawn(container, 0)).toEqual(["correct"]);
    expect(drawn(container, 1)).toEqual(["correct", "wrong", "pending"]);
    expect(drawn(container, 2)).toEqual(["skipped", "skipped", "skipped"]);
    expect(drawn(container, 3)).toEqual(["correct", "correct"]);
    expect(drawn(container, 4)).toEqual(["correct", "|to_type"]);
    expect(drawn(container, 5)).toEqual(["pending", "pending"]);
  });

  it("keeps the last word current until a space follows, then draws no caret", () => {
    const { container, rerender } = render(view("ab cd", "ab cx"));
    expect(drawn(container, 1)).toEqual(["correct", "|wrong"]);
    rerender(view("ab cd", "ab cx "));
    expect(drawn(container, 1)).toEqual(["correct", "wrong"]);
    expect(caret_drawn(container)).toBe(false);
    // A backspace brings the caret back.
    rerender(view("ab cd", "ab c"));
    expect(drawn(container, 1)).toEqual(["correct", "|to_type"]);
    expect(caret_drawn(container)).toBe(true);
  });

  // A Unicode Hindi word is drawn a letter (akshara) at a time: the caret covers the letter holding the next
  // character to type, and stays on the last letter once the word is typed, as for any script, until a space.
  it.each([
    { name: "danda, nothing typed", word: "है।", typed: "", drawn: ["|to_type", "to_type"] },
    { name: "danda, within the letter before it", word: "है।", typed: "ह", drawn: ["|to_type", "to_type"] },
    { name: "danda next", word: "है।", typed: "है", drawn: ["correct", "|to_type"] },
    { name: "danda typed", word: "है।", typed: "है।", drawn: ["correct", "|correct"] },
    { name: "danda typed wrong", word: "है।", typed: "है.", drawn: ["correct", "|wrong"] },
    { name: "double danda next", word: "दो॥", typed: "दो", drawn: ["correct", "|to_type"] },
    { name: "question mark next", word: "क्या?", typed: "क्या", drawn: ["correct", "|to_type"] },
    { name: "digits", word: "२०२६", typed: "२०", drawn: ["correct", "correct", "|to_type", "to_type"] },
    { name: "nukta next", word: "ज़रा", typed: "ज", drawn: ["|to_type", "to_type"] },
    { name: "nukta typed", word: "ज़रा", typed: "ज़", drawn: ["correct", "|to_type"] },
    { name: "halant at the end next", word: "वाक्", typed: "वाक", drawn: ["correct", "|to_type"] },
    { name: "halant at the end typed", word: "वाक्", typed: "वाक्", drawn: ["correct", "|correct"] },
    { name: "zero-width joiner inside", word: "क्\u200dषमा", typed: "क्\u200d", drawn: ["|to_type", "to_type"] },
    { name: "zero-width non-joiner typed", word: "क्\u200cषमा", typed: "क्\u200cष", drawn: ["correct", "|to_type"] },
  ])("on a Unicode Hindi word, $name: $drawn", ({ word, typed, drawn: expected }) => {
    const { container } = render(view(`${word} अगला`, typed, { hindi: true }));
    expect(drawn(container, 0)).toEqual(expected);
    expect(word_element(container, 0).textContent).toBe(word);
  });

  it("shows a carriage return as a space before the line break", () => {
    const { container } = render(view("ab\r\ncd", ""));
    const text = container.firstElementChild!.firstElementChild!;
    expect(text.textContent).toBe("ab cd");
    expect(text.querySelectorAll("br")).toHaveLength(1);
  });

  it.each(["", "  \n\t"])("draws an empty or blank passage (%j) without caret at five lines", (passage) => {
    const { container } = render(view(passage, "typed anyway"));
    expect(container.querySelector("[data-word-index]")).toBeNull();
    expect(caret_drawn(container)).toBe(false);
    expect(window_height(container)).toBe("250px");
  });
});

describe("PassageView window and fonts", () => {
  it.each([
    { rule: "line-height: 39px", height: "195px" },
    { rule: "line-height: 58.5px", height: "292.5px" },
    { rule: "line-height: 0px", height: "250px" },
    { rule: "", height: "250px" },
  ])("a measured '$rule' gives a window of $height", ({ rule, height }) => {
    const style = document.createElement("style");
    style.textContent = `.leading-relaxed { ${rule} }`;
    document.head.append(style);
    const { container } = render(view("ab cd", ""));
    expect(window_height(container)).toBe(height);
  });

  it.each([
    { hindi: true, family: LEGACY_HINDI_FONT_STACK, size: "36px", englishStyle: undefined },
    { hindi: false, family: MONOSPACE_FONT_STACK, size: "24px", englishStyle: undefined },
    { hindi: false, family: MONOSPACE_FONT_STACK, size: "30px", englishStyle: { fontSize: 30 } },
  ])("hindi $hindi draws in $family at $size", ({ hindi, family, size, englishStyle }) => {
    const { container } = render(view("ab", "", { hindi, englishStyle }));
    const text = container.firstElementChild!.firstElementChild as HTMLElement;
    // The style object reports font names in double quotes.
    expect(text.style.fontFamily.replaceAll('"', "'")).toBe(family);
    expect(text.style.fontSize).toBe(size);
  });
});

describe("PassageView updates", () => {
  const passage = Array.from({ length: 200 }, (_, i) => `word${i}`).join(" ");
  const first_words = (count: number) => passage.split(" ").slice(0, count).join(" ");

  /**
   * Elements changed in the DOM by going from `before` to `after`, as the word indices they belong to (-1 outside
   * any word); with `attributes` false, only pieces added, removed or rewritten count.
   */
  function changed_words(text: string, before: string, after: string, { hindi = false, attributes = true } = {}) {
    const { container, rerender } = render(view(text, before, { hindi }));
    const observer = new MutationObserver(() => {});
    observer.observe(container, { subtree: true, childList: true, attributes, characterData: true });
    rerender(view(text, after, { hindi }));
    const records = observer.takeRecords();
    observer.disconnect();
    const words = new Set<number>();
    for (const record of records) {
      const target = record.target instanceof Element ? record.target : record.target.parentElement;
      const word = target?.closest("[data-word-index]");
      words.add(word ? Number(word.getAttribute("data-word-index")) : -1);
    }
    return [...words].sort((a, b) => a - b);
  }
  const touched_words = (before: string, after: string) => changed_words(passage, before, after);

  it.each([
    { name: "a letter inside a word", before: "word0 wo", after: "word0 wor", words: [1] },
    { name: "a wrong letter", before: "word0 wo", after: "word0 wox", words: [1] },
    { name: "a space completing a word", before: "word0 word1", after: "word0 word1 ", words: [1, 2] },
    { name: "a backspace into the previous word", before: "word0 word1 ", after: "word0 word1", words: [1, 2] },
    {
      name: "a space moving on to the next run of words",
      before: `${first_words(31)} word31`,
      after: `${first_words(31)} word31 `,
      words: [31, 32],
    },
    {
      name: "a wrong word far along",
      before: `${first_words(100)} word1`,
      after: `${first_words(100)} word1x `,
      words: [100, 101],
    },
  ])("$name touches only the words that changed", ({ before, after, words }) => {
    expect(touched_words(before, after)).toEqual(words);
  });

  // A piece of a word split or joined makes WebKit lay out and repaint the whole passage window; a recoloured piece
  // repaints only itself. So a key within a Unicode Hindi word may recolour its letters but not rebuild them.
  const hindi_passage = "भारत एक विशाल देश है। यहाँ अनेक भाषाएँ बोली जाती हैं।";
  /** The words whose pieces were added, removed or rewritten by going from `before` to `after`. */
  const rebuilt_words = (before: string, after: string) =>
    changed_words(hindi_passage, before, after, { hindi: true, attributes: false }).filter((word) => word >= 0);

  it.each([
    { name: "a right letter", before: "भारत ए", after: "भारत एक", rebuilt: [] },
    { name: "a vowel sign joining a letter", before: "भारत एक व", after: "भारत एक वि", rebuilt: [] },
    { name: "a wrong letter", before: "भारत एक", after: "भारत एकक", rebuilt: [] },
    { name: "a backspace within the word", before: "भारत एक विश", after: "भारत एक वि", rebuilt: [] },
    { name: "a space ending a word, the next one starting", before: "भारत एक", after: "भारत एक ", rebuilt: [2] },
    { name: "a wrong word ended", before: "भारत एक विशल", after: "भारत एक विशल ", rebuilt: [3] },
  ])("$name on a Unicode Hindi word rebuilds only a word that starts: $rebuilt", ({ before, after, rebuilt }) => {
    expect(rebuilt_words(before, after)).toEqual(rebuilt);
  });
});

describe("PassageView caret blink", () => {
  afterEach(() => vi.useRealTimers());

  /** The caret bar's look after each step: "solid" or "dim". */
  const look = (container: HTMLElement) =>
    container.querySelector(".passage-caret")?.hasAttribute("data-dim") ? "dim" : "solid";

  /** The passage beside a countdown showing `remaining`, as the typing screens draw them. */
  const with_clock = (typed: string, remaining: number) => (
    <>
      {view("ab cd", typed)}
      <TimerRing remainingSeconds={remaining} totalSeconds={600} mode="mmss" />
    </>
  );

  it("without a clock flips once a second after a first half-beat, then rests solid; a key starts it again", () => {
    vi.useFakeTimers();
    const { container, rerender } = render(view("ab cd", "a"));
    const seen = [look(container)];
    for (const ms of [1499, 1, 1000, 1000]) {
      act(() => vi.advanceTimersByTime(ms));
      seen.push(look(container));
    }
    expect(seen).toEqual(["solid", "solid", "dim", "solid", "dim"]);
    rerender(view("ab cd", "ab"));
    expect(look(container)).toBe("solid");
    act(() => vi.advanceTimersByTime(1500));
    expect(look(container)).toBe("dim");
    // Resting: solid for good, and no timer left waking the page.
    act(() => vi.advanceTimersByTime(CARET_BLINK_MS));
    expect(look(container)).toBe("solid");
    expect(vi.getTimerCount()).toBe(0);
    // Done: no caret, and nothing left flipping anything.
    rerender(view("ab cd", "ab cd "));
    expect(vi.getTimerCount()).toBe(0);
  });

  it("a key told by `keys` turns the caret solid at once, without a render, and starts the blink again", () => {
    vi.useFakeTimers();
    const typed = create_value_store("a");
    const { container } = render(view("abc de", "a", { keys: typed.subscribe }));
    act(() => vi.advanceTimersByTime(1500));
    expect(look(container)).toBe("dim");
    typed.set("ab");
    // The passage has not followed the key yet: the caret still covers the same letter.
    expect([look(container), container.querySelector("[data-caret]")?.textContent]).toEqual(["solid", "b"]);
    act(() => vi.advanceTimersByTime(1499));
    expect(look(container)).toBe("solid");
    act(() => vi.advanceTimersByTime(1));
    expect(look(container)).toBe("dim");
    act(() => vi.advanceTimersByTime(CARET_BLINK_MS));
    expect(look(container)).toBe("solid");
    expect(vi.getTimerCount()).toBe(0);
  });

  it("with a clock flips only as the clock shows a new second, then rests solid without waking the page", () => {
    vi.useFakeTimers();
    const { container, rerender } = render(with_clock("a", 600));
    // The clock's seconds fall 400 ms after the key, out of step with any timer of the caret's own.
    act(() => vi.advanceTimersByTime(400));
    rerender(with_clock("a", 599));
    const seen: string[] = [];
    for (let remaining = 598; remaining > 589; remaining--) {
      act(() => vi.advanceTimersByTime(999));
      seen.push(look(container));
      act(() => vi.advanceTimersByTime(1));
      rerender(with_clock("a", remaining));
      seen.push(look(container));
    }
    const cycle = ["solid", "dim", "dim", "solid"];
    expect(seen).toEqual(Array.from({ length: 18 }, (_, i) => cycle[i % 4]));
    // Ten seconds after the key it rests solid, whatever the clock does, and keeps no timer.
    for (let remaining = 589; remaining > 585; remaining--) {
      act(() => vi.advanceTimersByTime(1000));
      rerender(with_clock("a", remaining));
      expect(look(container)).toBe("solid");
    }
    expect(vi.getTimerCount()).toBe(0);
  });

  it("with a clock, a key just before a second keeps the caret solid through it", () => {
    vi.useFakeTimers();
    const { container, rerender } = render(with_clock("a", 600));
    act(() => vi.advanceTimersByTime(800));
    rerender(with_clock("ab", 600));
    act(() => vi.advanceTimersByTime(200));
    rerender(with_clock("ab", 599));
    expect(look(container)).toBe("solid");
    act(() => vi.advanceTimersByTime(1000));
    rerender(with_clock("ab", 598));
    expect(look(container)).toBe("dim");
  });
});

describe("PassageView pages of a very long passage", () => {
  // Pages of two chunks walk the same paging as the real size at a tiny fraction of the drawing; the real size is
  // checked where it draws only a short last page.
  const PAGE = 2 * PASSAGE_CHUNK_WORDS;
  const words_of = (page: number) => Array.from({ length: page * 2 + 5 }, (_, i) => `w${i}`);
  const passage_of = (words: string[]) => `  ${words.join(" ")}`;
  const typed_through = (words: string[], n: number) => `${words.slice(0, n).join(" ")} `;
  const text_of = (container: HTMLElement) => container.firstElementChild?.firstElementChild?.textContent ?? "";
  const drawn_words = (container: HTMLElement) =>
    Array.from(container.querySelectorAll("[data-word-index]"), (word) => Number(word.getAttribute("data-word-index")));
  const paged = (words: string[], typed: string) => view(passage_of(words), typed, { pageWords: PAGE });

  it("draws only the page that holds the caret, and the next page once the caret reaches it", () => {
    const words = words_of(PAGE);
    const { container, rerender } = render(paged(words, ""));
    expect(drawn_words(container)).toEqual(Array.from({ length: PAGE }, (_, i) => i));
    expect(drawn(container, 0)[0]).toBe("|to_type");
    expect(text_of(container)).toMatch(/^ +w0 /);
    rerender(paged(words, typed_through(words, PAGE - 1)));
    expect(drawn_words(container).at(-1)).toBe(PAGE - 1);
    rerender(paged(words, typed_through(words, PAGE)));
    expect(drawn_words(container)).toEqual(Array.from({ length: PAGE }, (_, i) => PAGE + i));
    expect(drawn(container, PAGE)[0]).toBe("|to_type");
    expect(text_of(container)).toMatch(new RegExp(`^w${PAGE} `));
    // The last, short page; once every word is done it stays on it.
    rerender(paged(words, typed_through(words, words.length)));
    expect(drawn_words(container)).toEqual([0, 1, 2, 3, 4].map((i) => PAGE * 2 + i));
    expect(caret_drawn(container)).toBe(false);
  });

  it("draws a passage of one page whole, leading whitespace included", () => {
    const words = words_of(PAGE).slice(0, PAGE);
    const { container } = render(paged(words, typed_through(words, PAGE - 1)));
    expect(drawn_words(container)).toHaveLength(PAGE);
    expect(text_of(container)).toMatch(/^ +w0 /);
  });

  it("pages at its own page size unless told otherwise", () => {
    const words = words_of(PASSAGE_PAGE_WORDS);
    const { container } = render(view(passage_of(words), typed_through(words, PASSAGE_PAGE_WORDS * 2 + 1)));
    expect(drawn_words(container)).toEqual([0, 1, 2, 3, 4].map((i) => PASSAGE_PAGE_WORDS * 2 + i));
    expect(drawn(container, PASSAGE_PAGE_WORDS * 2 + 1)[0]).toBe("|to_type");
    expect(text_of(container)).toMatch(new RegExp(`^w${PASSAGE_PAGE_WORDS * 2} `));
  });
});

describe("PassageView scrolling", () => {
  const LINE = 50;
  const WORDS_PER_LINE = 4;
  // A made-up layout: word i sits on line i / 4; the window shows five lines of a tall passage.
  function lay_out(container: HTMLElement) {
    const view = container.firstElementChild as HTMLElement;
    let scroll_top = 0;
    const aims: number[] = [];
    Object.defineProperty(view, "clientHeight", { value: 5 * LINE });
    Object.defineProperty(view, "scrollHeight", { value: 100 * LINE });
    Object.defineProperty(view, "scrollTop", {
      get: () => scroll_top,
      set: (value: number) => {
        scroll_top = value;
        aims.push(value);
      },
    });
    view.getBoundingClientRect = () => ({ top: 0, left: 0, width: 500, height: 5 * LINE }) as DOMRect;
    for (const word of container.querySelectorAll<HTMLElement>("[data-word-index]")) {
      const line = Math.floor(Number(word.dataset.wordIndex) / WORDS_PER_LINE);
      for (const character of word.children) {
        character.getBoundingClientRect = () =>
          ({ top: line * LINE - scroll_top, left: 0, width: 10, height: LINE }) as DOMRect;
      }
    }
    return {
      aims,
      scroll_away: (to: number) => {
        scroll_top = to;
      },
    };
  }

  const passage = Array.from({ length: 80 }, (_, i) => `w${i}`).join(" ");

  it("aims the scroll only when the caret's line changes or the typist scrolled away", () => {
    const { container, rerender } = render(view(passage, ""));
    const layout = lay_out(container);
    const typed_to = (word: number, tail: string) =>
      Array.from({ length: word }, (_, i) => `w${i}`).join(" ") + ` ${tail}`;
    // Word 12 starts line 3, word 16 line 4; the centred aim is the line's top less two lines.
    rerender(view(passage, typed_to(12, "w")));
    rerender(view(passage, typed_to(12, "w1")));
    expect(layout.aims).toEqual([LINE]);
    rerender(view(passage, typed_to(16, "w")));
    expect(layout.aims).toEqual([LINE, 2 * LINE]);
    layout.scroll_away(40 * LINE);
    rerender(view(passage, typed_to(16, "w1")));
    expect(layout.aims).toEqual([LINE, 2 * LINE, 2 * LINE]);
  });
});

describe("PassageView after many edits", () => {
  const english = Array.from(
    { length: 40 },
    (_, i) => ["the", "cat", "sat", "on", "a", "mat", "by", "its", "dog"][i % 9],
  )
    .map((word, i) => (i % 13 === 12 ? `${word}\n` : `${word} `))
    .join("")
    .trim();
  const hindi = Array.from({ length: 40 }, (_, i) => ["भारत", "एक", "विशाल", "देश", "है।"][i % 5]).join(" ");

  /** A small seeded generator (mulberry32), so a failing sequence can be replayed. */
  function random_from(seed: number) {
    let state = seed;
    return (below: number) => {
      state = (state + 0x6d2b79f5) | 0;
      let t = Math.imul(state ^ (state >>> 15), 1 | state);
      t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
      return ((t ^ (t >>> 14)) >>> 0) % below;
    };
  }

  /** The next text: mostly the passage's next letter, sometimes a wrong one, a space, backspaces or a middle edit. */
  function edit(passage: string, typed: string, pick: (below: number) => number): string {
    const roll = pick(20);
    if (roll < 11) return typed + (passage[typed.length] ?? "x");
    if (roll < 13) return typed + "qz"[pick(2)];
    if (roll < 15) return `${typed} `;
    if (roll < 17) return typed.slice(0, Math.max(0, typed.length - 1 - pick(8)));
    if (typed.length === 0) return typed;
    const at = pick(typed.length);
    return typed.slice(0, at) + "k" + typed.slice(at + 1);
  }

  const text_of = (container: HTMLElement) => container.querySelector(".passage-window > div")?.innerHTML;

  it.each([
    { passage: english, seed: 7 },
    { passage: english, seed: 1234 },
    { passage: hindi, seed: 99 },
  ])("draws what a fresh view of the same text draws, at every step (seed $seed)", ({ passage, seed }) => {
    const pick = random_from(seed);
    // Typed up to just before the first chunk's end, so the edits reach words of two chunks.
    let typed = passage
      .split(/(?<=\s)/)
      .slice(0, 28)
      .join("");
    const { container, rerender } = render(view(passage, typed));
    for (let step = 0; step < 60; step++) {
      typed = edit(passage, typed, pick);
      rerender(view(passage, typed));
      const fresh = render(view(passage, typed));
      expect(text_of(container), `step ${step}: ${JSON.stringify(typed)}`).toBe(text_of(fresh.container));
      fresh.unmount();
    }
  });
});
