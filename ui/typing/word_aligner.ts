/**
 * Word-level alignment of typed text against a passage. It only colours the passage on screen;
 * the score compares characters by position and never sees it.
 */

/** The whitespace that separates words, fixed here so no engine's Unicode tables change it. */
export const WHITESPACE_CHARACTERS =
  "\t\n\u000B\f\r \u00A0\u1680\u2000\u2001\u2002\u2003\u2004\u2005\u2006\u2007\u2008\u2009\u200A" +
  "\u2028\u2029\u202F\u205F\u3000\uFEFF";

const WHITESPACE_CODES: ReadonlySet<number> = new Set(
  Array.from(WHITESPACE_CHARACTERS, (character) => character.charCodeAt(0)),
);

const LINE_FEED = 0x0a;

/** How many passage words ahead a typed word may match, so one skipped word doesn't derail the rest. */
export const WORD_LOOKAHEAD = 20;

export function is_whitespace_code(code: number): boolean {
  return WHITESPACE_CODES.has(code);
}

export type PassageToken =
  { type: "word"; text: string; start: number } | { type: "space"; start: number } | { type: "newline"; start: number };

export interface PassageWord {
  text: string;
  start: number;
}

export type WordStatus = "pending" | "correct" | "incorrect" | "skipped";

export interface WordAlignment {
  statuses: WordStatus[];
  aligned: (string | null)[];
  /** Next passage word to type; equals the word count once every word is dealt with. */
  currentWordIndex: number;
  /** The last typed word while it is still being typed (no whitespace after it yet). */
  currentLiveWord: string | null;
}

/** Calls `visit` with the start and end of every maximal run of non-whitespace. */
function for_each_word_run(text: string, visit: (start: number, end: number) => void): void {
  let i = 0;
  while (i < text.length) {
    if (is_whitespace_code(text.charCodeAt(i))) {
      i++;
      continue;
    }
    const start = i;
    while (i < text.length && !is_whitespace_code(text.charCodeAt(i))) i++;
    visit(start, i);
  }
}

/** One token per whitespace character (a line feed is a "newline", anything else a "space"), one per word. */
export function tokenize_passage(passage: string): PassageToken[] {
  const tokens: PassageToken[] = [];
  let next = 0;
  const add_whitespace_until = (end: number) => {
    for (; next < end; next++) {
      tokens.push({ type: passage.charCodeAt(next) === LINE_FEED ? "newline" : "space", start: next });
    }
  };
  for_each_word_run(passage, (start, end) => {
    add_whitespace_until(start);
    tokens.push({ type: "word", text: passage.slice(start, end), start });
    next = end;
  });
  add_whitespace_until(passage.length);
  return tokens;
}

export function passage_words(tokens: readonly PassageToken[]): PassageWord[] {
  const words: PassageWord[] = [];
  for (const token of tokens) {
    if (token.type === "word") words.push({ text: token.text, start: token.start });
  }
  return words;
}

function split_typed_words(typed: string): string[] {
  const words: string[] = [];
  for_each_word_run(typed, (start, end) => words.push(typed.slice(start, end)));
  return words;
}

/** Index of the nearest word after `from`, within the look-ahead, that equals `typed`; -1 if none. */
function find_ahead(words: readonly PassageWord[], from: number, typed: string): number {
  const last = Math.min(words.length - 1, from + WORD_LOOKAHEAD);
  for (let v = from + 1; v <= last; v++) {
    if (words[v].text === typed) return v;
  }
  return -1;
}

export function align_typed_words(words: readonly PassageWord[], typed: string): WordAlignment {
  const typed_words = split_typed_words(typed);
  const finished = typed.length === 0 || is_whitespace_code(typed.charCodeAt(typed.length - 1));
  const complete_count = finished ? typed_words.length : typed_words.length - 1;

  const statuses: WordStatus[] = new Array<WordStatus>(words.length).fill("pending");
  const aligned: (string | null)[] = new Array<string | null>(words.length).fill(null);
  let u = 0;

  for (let t = 0; t < complete_count && u < words.length; t++) {
    const word = typed_words[t];
    if (words[u].text === word) {
      statuses[u] = "correct";
      aligned[u] = word;
      u++;
      continue;
    }
    const v = find_ahead(words, u, word);
    if (v >= 0) {
      statuses.fill("skipped", u, v);
      statuses[v] = "correct";
      aligned[v] = word;
      u = v + 1;
    } else {
      statuses[u] = "incorrect";
      aligned[u] = word;
      u++;
    }
  }

  return {
    statuses,
    aligned,
    currentWordIndex: u,
    currentLiveWord: finished ? null : typed_words[typed_words.length - 1],
  };
}
